/*
 * Applies the chosen stage, project and days to the page's task lists by turning the board into an
 * index once and answering later questions from it. The index gives each board task a project key
 * and its open work items with their Shanghai days; board rows, day counts and chip counts are
 * then passes over plain numbers. Results that don't depend on the choices go into a memo, which a
 * caller may hand to successive rules objects as long as the inputs stay the same. The methods are
 * const but fill that memo through mutable members without a lock, so one memo must not be used
 * from two threads at once.
 */
#include "TaskPageRules.h"

#include "Clock.h"
#include "FixedClock.h"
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
    // The catalogue is walked first, so its entry wins: with p1 named "A" there and "B" in the
    // remote list, only p1 "A" is kept.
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

// Whether the item's project texts are the task's own, in the same memory (a task without
// members is its own one item; a group's row is a copy of its first member): then its project
// key is the task's, found without a lookup.
bool readsSameProject(const TodayTask &item, const TodayTask &task)
{
    // Comparing addresses rather than characters keeps this cheap. Equal texts in different memory
    // give false, which costs the caller a lookup but never a wrong key.
    const QString &text = item.project();
    return item.projectIds().isSharedWith(task.projectIds()) && text.size() == task.project().size()
        && text.constData() == task.project().constData();
}

} // namespace

QStringList TaskPageRules::filters()
{
    return QStringList {allFilter} + TaskStage::productionWords();
}

// The inputs and the clock are held by reference and must outlive this object. A memo's known
// projects are taken over without comparing them to the inputs, so a memo filled from other inputs
// must be cleared first. The first and last day are worked out even for an inactive selection;
// each reader tests isActive before using them.
TaskPageRules::TaskPageRules(const TaskPageInputs &inputs, const Choices &choices,
                             const Clock &clock, Memo *memo)
    : m_inputs(inputs)
    , m_choices(choices)
    , m_clock(clock)
    , m_known(memo && memo->known ? memo->known
                                  : std::make_shared<const KnownProjects>(knownProjects(inputs)))
    , m_memo(memo)
    , m_firstDay(ShanghaiCalendar::localDate(choices.selectedDays.lower()))
    , m_lastDay(ShanghaiCalendar::localDate(choices.selectedDays.upper()))
{
    // Handing the list back lets the next rules object over this memo share it, and the shared
    // pointer keeps it alive for both.
    if (m_memo)
        m_memo->known = m_known;
}

// The lookup is built over the member, not the parameter, which has been moved from by then. This
// relies on `list` being declared before `lookup`, and boardIndex() relies on the lookup's results
// pointing into `list`.
TaskPageRules::KnownProjects::KnownProjects(QList<AccountProject> projects)
    : list(std::move(projects))
    , lookup(list)
{ }

bool TaskPageRules::itemIsInSelectedDays(const TodayTask &item) const
{
    // The creation date stands in only when there is no due date at all; a due date that is
    // present but invalid leaves the item out.
    const std::optional<QDateTime> &date = item.dueDate() ? item.dueDate() : item.createdDate();
    if (!date || !date->isValid())
        return false;
    // One zone conversion per item: days are compared as Shanghai calendar dates.
    const QDate day = ShanghaiCalendar::localDate(*date);
    // Both ends count: with 3 to 5 March picked, an item due on 5 March at 23:30 Shanghai time is
    // in.
    return m_firstDay <= day && day <= m_lastDay;
}

// A task matches through any one of its open work items, so a group with a single item in the
// range is shown whole. rowIsInSelectedDays() answers the same question from the index; change
// both together.
bool TaskPageRules::isInSelectedDays(const TodayTask &task) const
{
    if (!m_choices.selectedDays.isActive)
        return true;
    bool found = false;
    // The visitor has no way to stop the walk, so `found` spares the remaining items their date
    // conversion.
    task.forEachWorkItem([&](const TodayTask &item) {
        if (!found && item.isOpen() && itemIsInSelectedDays(item))
            found = true;
    });
    return found;
}

// Compares resolved keys rather than the task's raw ids, so the chips for no project and for a
// bare project name can be chosen like any other.
bool TaskPageRules::matchesSelectedProject(const TodayTask &task) const
{
    return m_choices.selectedProjectId.isEmpty()
        || projectKey(task).id == m_choices.selectedProjectId;
}

bool TaskPageRules::matchesSelectedFilter(const TodayTask &task) const
{
    return m_choices.selectedFilter == allFilter || task.phase() == m_choices.selectedFilter;
}

bool TaskPageRules::isShownOnBoard(const TodayTask &task) const
{
    return matchesSelectedFilter(task) && isInSelectedDays(task) && matchesSelectedProject(task);
}

QList<TodayTask> TaskPageRules::boardList() const
{
    QList<TodayTask> shown;
    for (const qsizetype row : boardRows())
        shown << m_inputs.boardTasks.at(row);
    return shown;
}

// Builds the index on the first call and returns it as it is afterwards. Without a caller's memo
// it points m_memo at one owned by this object, so m_memo is never null after this call;
// calendarDayCounts() and projectFilterEntries() depend on that.
const TaskPageRules::Memo &TaskPageRules::boardIndex() const
{
    if (!m_memo) {
        if (!m_ownMemo)
            m_ownMemo = std::make_unique<Memo>();
        m_memo = m_ownMemo.get();
    }
    Memo &memo = *m_memo;
    if (memo.taskKeys)
        return memo;
    QHash<QString, qsizetype> keyIndex;
    auto indexOf = [&](const ProjectKey &key) {
        const auto found = keyIndex.constFind(key.id);
        if (found != keyIndex.cend())
            return *found;
        // Keys are unique by id, and the first name met for an id is the one kept.
        keyIndex.insert(key.id, memo.keys.size());
        memo.keys << key;
        return memo.keys.size() - 1;
    };
    // A known project's key index by its place in the known list, so that the common case of a
    // task of a known project costs no hashing of its texts.
    QList<qsizetype> knownIndex(m_known->list.size(), -1);
    const auto keyOf = [&](const TodayTask &task) {
        if (const AccountProject *known = m_known->lookup.matching(task)) {
            // The lookup returns a pointer into the known list, so subtracting the list's start
            // gives the project's position; -1 marks a project that has no key yet.
            qsizetype &index = knownIndex[known - m_known->list.constData()];
            if (index < 0)
                index = indexOf({known->id, known->name});
            return index;
        }
        return indexOf(resolveProjectKey(task));
    };
    QList<qsizetype> taskKeys;
    taskKeys.reserve(m_inputs.boardTasks.size());
    memo.items.reserve(m_inputs.boardTasks.size());
    memo.itemStart.reserve(m_inputs.boardTasks.size() + 1);
    for (const TodayTask &task : m_inputs.boardTasks) {
        const qsizetype taskKey = keyOf(task);
        taskKeys << taskKey;
        // Start offsets, not counts: tasks with 2, 0 and 3 open items give 0, 2, 2 and, with the
        // closing entry after the loop, 5. Row 1 is then the empty range 2 to 2, and row 2 runs
        // from 2 to 5.
        memo.itemStart << memo.items.size();
        task.forEachWorkItem([&](const TodayTask &item) {
            if (!item.isOpen())
                return;
            const std::optional<QDateTime> &date
                = item.dueDate() ? item.dueDate() : item.createdDate();
            // An item without a usable date keeps a null day: it still counts for its project
            // while no days are picked, but matches no range and no calendar day.
            const QDate day
                = date && date->isValid() ? ShanghaiCalendar::localDate(*date) : QDate();
            memo.items.append({day, readsSameProject(item, task) ? taskKey : keyOf(item)});
        });
    }
    memo.itemStart << memo.items.size();
    // Set last because its presence is what marks the index as complete in the check at the top.
    memo.taskKeys = std::move(taskKeys);
    return memo;
}

// The span looks straight into the memo's list and holds only while that list is unchanged.
// Reading row + 1 is valid for the last row too, thanks to the closing offset.
std::span<const TaskPageRules::BoardItem> TaskPageRules::itemsOf(const Memo &memo, qsizetype row)
{
    const qsizetype start = memo.itemStart.at(row);
    return {memo.items.constData() + start, size_t(memo.itemStart.at(row + 1) - start)};
}

bool TaskPageRules::rowIsInSelectedDays(qsizetype row) const
{
    if (!m_choices.selectedDays.isActive)
        return true;
    for (const BoardItem &item : itemsOf(boardIndex(), row)) {
        if (item.day.isValid() && m_firstDay <= item.day && item.day <= m_lastDay)
            return true;
    }
    return false;
}

bool TaskPageRules::rowIsShown(qsizetype row) const
{
    const Memo &memo = boardIndex();
    // The cheap stage and key comparisons come first, so items are scanned only for rows that pass
    // both.
    return matchesSelectedFilter(m_inputs.boardTasks.at(row))
        && (m_choices.selectedProjectId.isEmpty()
            || memo.keys.at(memo.taskKeys->at(row)).id == m_choices.selectedProjectId)
        && rowIsInSelectedDays(row);
}

QList<qsizetype> TaskPageRules::boardRows() const
{
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < m_inputs.boardTasks.size(); ++row) {
        if (rowIsShown(row))
            rows << row;
    }
    return rows;
}

// Neither the picked days nor the stage affects these counts, which is why the chosen project id
// alone is enough as the cache key; an empty id holds the counts over all projects.
QHash<QDate, int> TaskPageRules::calendarDayCounts() const
{
    const Memo &index = boardIndex();
    const QString &chosen = m_choices.selectedProjectId;
    const auto kept = index.dayCounts.constFind(chosen);
    if (kept != index.dayCounts.cend())
        return *kept;
    QHash<QDate, int> counts;
    for (qsizetype row = 0; row < m_inputs.boardTasks.size(); ++row) {
        // The task's own key decides here, and all its dated open items then count, including
        // those whose own key differs.
        if (!chosen.isEmpty() && index.keys.at(index.taskKeys->at(row)).id != chosen)
            continue;
        for (const BoardItem &item : itemsOf(index, row)) {
            if (item.day.isValid())
                ++counts[item.day];
        }
    }
    m_memo->dayCounts.insert(chosen, counts);
    return counts;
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

// The pointer leads into the shared known list and stays valid as long as this object holds that
// list.
const AccountProject *TaskPageRules::firstWithId(const QString &id) const
{
    for (const AccountProject &candidate : m_known->list) {
        if (candidate.id == id)
            return &candidate;
    }
    return nullptr;
}

const AccountProject *TaskPageRules::firstNamed(const QString &name) const
{
    for (const AccountProject &candidate : m_known->list) {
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
    // Tasks with an empty id would all share one cache entry and get the first one's project, so
    // they are resolved each time.
    if (!m_memo || task.id().isEmpty())
        return resolveProjectKey(task);
    const auto cached = m_memo->keyById.constFind(task.id());
    if (cached != m_memo->keyById.cend())
        return *cached;
    const ProjectKey key = resolveProjectKey(task);
    m_memo->keyById.insert(task.id(), key);
    return key;
}

// Tries the lookup first, then falls back on the task's project text, matching it as a name before
// matching it as an id. An unknown text such as " Alpha " becomes the key "name:Alpha" with the
// name "Alpha", so tasks carrying the same bare name share one chip.
ProjectKey TaskPageRules::resolveProjectKey(const TodayTask &task) const
{
    if (const AccountProject *known = m_known->lookup.matching(task))
        return {known->id, known->name};
    const qsizetype ids = std::count_if(task.projectIds().cbegin(), task.projectIds().cend(),
                                        [](const QString &id) { return !id.trimmed().isEmpty(); });
    // With several non-blank ids and no match there is no single project to name, so the text is
    // not consulted.
    if (ids > 1)
        return {noProjectId, noProjectName};
    const QString text = task.project().trimmed();
    if (text.isEmpty())
        return {noProjectId, noProjectName};
    if (const AccountProject *named = firstNamed(text))
        return {named->id, named->name};
    if (const AccountProject *byId = firstWithId(text))
        return {byId->id, byId->name};
    return {namePrefix + text, text};
}

// Counts open work items by their own project under the stage and day choices. The chosen project
// is deliberately not applied, so the other chips keep their counts while one is selected.
QList<ProjectFilterEntry> TaskPageRules::projectFilterEntries() const
{
    QList<ProjectFilterEntry> entries;
    QHash<QString, qsizetype> positions;
    // The returned reference points into `entries` and may dangle after the next append, so each
    // caller finishes with it before asking for another.
    auto entryFor = [&](const QString &id) -> ProjectFilterEntry & {
        const auto found = positions.constFind(id);
        if (found != positions.cend())
            return entries[*found];
        positions.insert(id, entries.size());
        entries.append({id, QString(), 0});
        return entries.last();
    };

    // Remote projects get a chip even with a count of zero; one known only from the catalogue
    // appears when something is counted for it or it is chosen.
    for (const AccountProject &project : m_inputs.remoteProjects) {
        ProjectFilterEntry &entry = entryFor(project.id);
        const QString name = project.name.trimmed();
        entry.name = name.isEmpty() ? noProjectName : name;
        entry.count = 0;
    }
    const Memo &index = boardIndex();
    const bool daysActive = m_choices.selectedDays.isActive;
    QList<int> counts(index.keys.size(), 0);
    QList<qsizetype> keyOrder; // keys in the order they were first counted
    for (qsizetype row = 0; row < m_inputs.boardTasks.size(); ++row) {
        if (!matchesSelectedFilter(m_inputs.boardTasks.at(row)))
            continue;
        for (const BoardItem &item : itemsOf(index, row)) {
            if (daysActive
                && !(item.day.isValid() && m_firstDay <= item.day && item.day <= m_lastDay))
                continue;
            if (counts[item.key]++ == 0)
                keyOrder << item.key;
        }
    }
    for (const qsizetype key : std::as_const(keyOrder)) {
        ProjectFilterEntry &entry = entryFor(index.keys.at(key).id);
        entry.name = index.keys.at(key).name;
        entry.count += counts.at(key);
    }
    const QString &chosen = m_choices.selectedProjectId;
    // The chosen project keeps its chip at zero, so the selection stays visible and can be pressed
    // again to clear it.
    if (!chosen.isEmpty() && !positions.contains(chosen)) {
        QString name;
        if (const AccountProject *known = firstWithId(chosen))
            name = known->name;
        else
            name = QString(chosen).remove(namePrefix);
        entries.append({chosen, name.isEmpty() ? noProjectName : name, 0});
    }

    const QCollator collator = ListOrderings::nameCollator();
    QHash<QString, qsizetype> &ranks = m_memo->nameRanks;
    // The ranks cover the names that the index and the remote list can yield, whatever the
    // choices, so they stay valid for the memo's life.
    if (ranks.isEmpty()) {
        // Collating each name once per inputs spares the sort of every change.
        QStringList names {noProjectName};
        for (const ProjectKey &key : index.keys)
            names << key.name;
        for (const AccountProject &project : m_inputs.remoteProjects)
            names << project.name.trimmed();
        names.removeDuplicates();
        std::sort(names.begin(), names.end(), [&collator](const QString &a, const QString &b) {
            return collator.compare(a, b) < 0;
        });
        for (qsizetype i = 0; i < names.size(); ++i)
            ranks.insert(names.at(i), i);
    }
    // A chosen chip added above may have a name outside the ranks. Looking it up would yield 0 and
    // sort it as if first, so one missing name sends the whole sort to the collator.
    const bool ranked
        = std::all_of(entries.cbegin(), entries.cend(), [&ranks](const ProjectFilterEntry &entry) {
              return ranks.contains(entry.name);
          });
    std::sort(entries.begin(), entries.end(),
              [&](const ProjectFilterEntry &a, const ProjectFilterEntry &b) {
                  // Larger counts come first and names settle ties: B 5, A 2, C 2.
                  if (a.count != b.count)
                      return a.count > b.count;
                  if (ranked)
                      return ranks.value(a.name) < ranks.value(b.name);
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

template<typename Rows, typename Test>
qsizetype TaskPageRules::countOpenItems(const Rows &tasks, Test test) const
{
    qsizetype count = 0;
    for (const TodayTask &task : tasks) {
        // A closed task is skipped whole, even if some of its work items are open.
        if (!task.isOpen())
            continue;
        task.forEachWorkItem([&](const TodayTask &item) {
            if (item.isOpen() && test(item))
                ++count;
        });
    }
    return count;
}

// The optional tells "not counted yet" from a count of zero, so an empty list is not counted
// again. Without a memo each call counts afresh.
qsizetype TaskPageRules::remembered(std::optional<qsizetype> Memo::*field,
                                    const std::function<qsizetype()> &count) const
{
    if (!m_memo)
        return count();
    std::optional<qsizetype> &kept = m_memo->*field;
    if (!kept)
        kept = count();
    return *kept;
}

TaskPageRules::Memo::OwnFigures TaskPageRules::ownFigures() const
{
    if (!m_memo)
        return countOwnFigures();
    const QDate today = ShanghaiCalendar::localDate(m_clock.now());
    // The figures are recounted once the Shanghai day changes: those counted on 4 March are
    // dropped at the first call on 5 March, even with the same inputs.
    if (!m_memo->ownFigures || m_memo->ownFiguresDay != today) {
        m_memo->ownFigures = countOwnFigures();
        m_memo->ownFiguresDay = today;
    }
    return *m_memo->ownFigures;
}

TaskPageRules::Memo::OwnFigures TaskPageRules::countOwnFigures() const
{
    Memo::OwnFigures figures;
    // One instant for the whole pass, read once rather than once per item.
    const FixedClock now(m_clock.now());
    for (const TodayTask &task : m_inputs.ownTasks) {
        if (!task.isOpen())
            continue;
        task.forEachWorkItem([&](const TodayTask &item) {
            if (!item.isOpen())
                return;
            ++figures.mine;
            // An open item due today or earlier, or overdue, counts for today.
            const bool overdue = item.isOverdue(now);
            if (overdue)
                ++figures.overdue;
            // Overdue items are included in today's figure: one item overdue, one due today and
            // one due next week give mine 3, today 2, overdue 1.
            if (overdue || item.isDueByToday(now))
                ++figures.today;
        });
    }
    return figures;
}

qsizetype TaskPageRules::myTaskCount() const
{
    return ownFigures().mine;
}

qsizetype TaskPageRules::allTaskCount() const
{
    if (!m_inputs.showsAllTasks)
        return 0;
    return remembered(&Memo::allCount, [this] {
        return countOpenItems(m_inputs.foldedTasks, [](const TodayTask &) { return true; });
    });
}

qsizetype TaskPageRules::todayCount() const
{
    return ownFigures().today;
}

qsizetype TaskPageRules::overdueCount() const
{
    return ownFigures().overdue;
}

bool TaskPageRules::hasAnyTasks() const
{
    // Archived tasks count too, so an empty board alone does not mean that there are no tasks.
    return !m_inputs.boardTasks.isEmpty() || m_inputs.hasArchiveTasks;
}

int TaskPageRules::weekdayIndex(const CalendarDaySelection &selection, const Clock &clock)
{
    return CalendarDaySelection::mondayBasedWeekday(selection.isActive ? selection.lower()
                                                                       : clock.now());
}
