#include "TaskPageRules.h"

#include "Clock.h"
#include "ListOrderings.h"
#include "ShanghaiCalendar.h"

#include <QCollator>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

const QString noProjectName = QStringLiteral("无");

bool isOpenTask(const TodayTask &task)
{
    return task.isOpen();
}

// The catalogue, then the list, each id once: a project found in both is one project, not two
// that make the lookup ambiguous.
QList<AccountProject> knownProjects(const TaskPageInputs &inputs)
{
    QList<AccountProject> known;
    known.reserve(inputs.catalogProjects.size() + inputs.remoteProjects.size());
    QSet<QString> seen;
    for (const QList<AccountProject> *list : {&inputs.catalogProjects, &inputs.remoteProjects}) {
        for (const AccountProject &project : *list) {
            if (!seen.contains(project.id)) {
                seen.insert(project.id);
                known << project;
            }
        }
    }
    return known;
}

} // namespace

QStringList TaskPageRules::filters()
{
    return {allFilter,
            QStringLiteral("选题"),
            QStringLiteral("脚本"),
            QStringLiteral("拍摄"),
            QStringLiteral("剪辑"),
            QStringLiteral("发布")};
}

TaskPageRules::TaskPageRules(const TaskPageInputs &inputs, const Choices &choices,
                             const Clock &clock, KeyCache *keyCache)
    : m_inputs(inputs)
    , m_choices(choices)
    , m_clock(clock)
    , m_knownProjects(knownProjects(inputs))
    , m_lookup(m_knownProjects)
    , m_keyCache(keyCache)
    , m_firstDay(ShanghaiCalendar::localDate(choices.selectedDays.lower()))
    , m_lastDay(ShanghaiCalendar::localDate(choices.selectedDays.upper()))
{ }

bool TaskPageRules::itemIsInSelectedDays(const TodayTask &item) const
{
    const std::optional<QDateTime> &date = item.dueDate ? item.dueDate : item.createdDate;
    if (!date || !date->isValid())
        return false;
    // One zone conversion per item: days are compared as Shanghai calendar dates.
    const QDate day = ShanghaiCalendar::localDate(*date);
    return m_firstDay <= day && day <= m_lastDay;
}

bool TaskPageRules::isInSelectedDays(const TodayTask &task) const
{
    if (!m_choices.selectedDays.isActive)
        return true;
    bool found = false;
    task.forEachWorkItem([&](const TodayTask &item) {
        if (!found && item.isOpen() && itemIsInSelectedDays(item))
            found = true;
    });
    return found;
}

bool TaskPageRules::matchesSelectedProject(const TodayTask &task) const
{
    return m_choices.selectedProjectId.isEmpty()
        || projectKey(task).id == m_choices.selectedProjectId;
}

bool TaskPageRules::matchesSelectedFilter(const TodayTask &task) const
{
    return m_choices.selectedFilter == allFilter || task.phase == m_choices.selectedFilter;
}

bool TaskPageRules::isShownOnBoard(const TodayTask &task) const
{
    return matchesSelectedFilter(task) && isInSelectedDays(task) && matchesSelectedProject(task);
}

QList<TodayTask> TaskPageRules::boardList() const
{
    QList<TodayTask> shown;
    for (const TodayTask &task : m_inputs.boardTasks) {
        if (isShownOnBoard(task))
            shown << task;
    }
    return shown;
}

QList<TodayTask> TaskPageRules::calendarTasks() const
{
    if (m_choices.selectedProjectId.isEmpty())
        return m_inputs.boardTasks;
    QList<TodayTask> tasks;
    for (const TodayTask &task : m_inputs.boardTasks) {
        if (matchesSelectedProject(task))
            tasks << task;
    }
    return tasks;
}

const AccountProject *TaskPageRules::firstWithId(const QString &id) const
{
    for (const AccountProject &candidate : m_knownProjects) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

const AccountProject *TaskPageRules::firstNamed(const QString &name) const
{
    for (const AccountProject &candidate : m_knownProjects) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

std::optional<AccountProject> TaskPageRules::project(const QString &id) const
{
    if (const AccountProject *found = firstWithId(id))
        return *found;
    return std::nullopt;
}

ProjectKey TaskPageRules::projectKey(const TodayTask &task) const
{
    if (!m_keyCache || task.id.isEmpty())
        return resolveProjectKey(task);
    const auto cached = m_keyCache->constFind(task.id);
    if (cached != m_keyCache->cend())
        return *cached;
    const ProjectKey key = resolveProjectKey(task);
    m_keyCache->insert(task.id, key);
    return key;
}

ProjectKey TaskPageRules::resolveProjectKey(const TodayTask &task) const
{
    if (const AccountProject *known = m_lookup.matching(task))
        return {known->id, known->name};
    const qsizetype ids = std::count_if(task.projectIds.cbegin(), task.projectIds.cend(),
                                        [](const QString &id) { return !id.trimmed().isEmpty(); });
    if (ids > 1)
        return {noProjectId, noProjectName};
    const QString text = task.project.trimmed();
    if (text.isEmpty())
        return {noProjectId, noProjectName};
    if (const AccountProject *named = firstNamed(text))
        return {named->id, named->name};
    if (const AccountProject *byId = firstWithId(text))
        return {byId->id, byId->name};
    return {namePrefix + text, text};
}

QList<ProjectFilterEntry> TaskPageRules::projectFilterEntries() const
{
    QList<ProjectFilterEntry> entries;
    QHash<QString, qsizetype> positions;
    auto entryFor = [&](const QString &id) -> ProjectFilterEntry & {
        const auto found = positions.constFind(id);
        if (found != positions.cend())
            return entries[*found];
        positions.insert(id, entries.size());
        entries.append({id, QString(), 0});
        return entries.last();
    };

    for (const AccountProject &project : m_inputs.remoteProjects) {
        ProjectFilterEntry &entry = entryFor(project.id);
        const QString name = project.name.trimmed();
        entry.name = name.isEmpty() ? noProjectName : name;
        entry.count = 0;
    }
    for (const TodayTask &task : m_inputs.boardTasks) {
        if (!matchesSelectedFilter(task))
            continue;
        task.forEachWorkItem([&](const TodayTask &item) {
            if (!item.isOpen())
                return;
            if (m_choices.selectedDays.isActive && !itemIsInSelectedDays(item))
                return;
            const ProjectKey key = projectKey(item);
            ProjectFilterEntry &entry = entryFor(key.id);
            entry.name = key.name;
            ++entry.count;
        });
    }
    const QString &chosen = m_choices.selectedProjectId;
    if (!chosen.isEmpty() && !positions.contains(chosen)) {
        QString name;
        if (const AccountProject *known = firstWithId(chosen))
            name = known->name;
        else
            name = QString(chosen).remove(namePrefix);
        entries.append({chosen, name.isEmpty() ? noProjectName : name, 0});
    }

    const QCollator collator = ListOrderings::nameCollator();
    std::sort(entries.begin(), entries.end(),
              [&collator](const ProjectFilterEntry &a, const ProjectFilterEntry &b) {
                  if (a.count != b.count)
                      return a.count > b.count;
                  return collator.compare(a.name, b.name) < 0;
              });
    return entries;
}

QList<TodayTask> TaskPageRules::ownOpenTasks() const
{
    QList<TodayTask> open;
    std::copy_if(m_inputs.ownTasks.cbegin(), m_inputs.ownTasks.cend(), std::back_inserter(open),
                 isOpenTask);
    return open;
}

QList<TodayTask> TaskPageRules::allOpenTasks() const
{
    QList<TodayTask> open;
    if (m_inputs.showsAllTasks)
        std::copy_if(m_inputs.foldedTasks.cbegin(), m_inputs.foldedTasks.cend(),
                     std::back_inserter(open), isOpenTask);
    return open;
}

template<typename Test>
qsizetype TaskPageRules::countOpenItems(const QList<TodayTask> &tasks, Test test) const
{
    qsizetype count = 0;
    for (const TodayTask &task : tasks) {
        if (!task.isOpen())
            continue;
        task.forEachWorkItem([&](const TodayTask &item) {
            if (item.isOpen() && test(item))
                ++count;
        });
    }
    return count;
}

qsizetype TaskPageRules::myTaskCount() const
{
    return countOpenItems(m_inputs.ownTasks, [](const TodayTask &) { return true; });
}

qsizetype TaskPageRules::allTaskCount() const
{
    if (!m_inputs.showsAllTasks)
        return 0;
    return countOpenItems(m_inputs.foldedTasks, [](const TodayTask &) { return true; });
}

qsizetype TaskPageRules::todayCount() const
{
    return countOpenItems(m_inputs.ownTasks, [this](const TodayTask &item) {
        return item.isDueTodayOrOverdue(m_clock);
    });
}

qsizetype TaskPageRules::overdueCount() const
{
    return countOpenItems(m_inputs.ownTasks,
                          [this](const TodayTask &item) { return item.isOverdue(m_clock); });
}

bool TaskPageRules::hasAnyTasks() const
{
    return !m_inputs.boardTasks.isEmpty() || m_inputs.hasArchiveTasks;
}

int TaskPageRules::weekdayIndex(const CalendarDaySelection &selection, const Clock &clock)
{
    return CalendarDaySelection::mondayBasedWeekday(selection.isActive ? selection.lower()
                                                                       : clock.now());
}
