/*
 * Derives the home page's to-do items, counts, search results and project cards from one set of
 * inputs, keeping no results between calls. The day rules sit in Today, which fixes the Shanghai
 * day's bounds once per pass; the item, count and filter functions all take their answers from it.
 * Project narrowing starts at activeHomeProject, whose null result means that every project
 * passes. Inputs and clock are held by reference, so both must outlive the object.
 */
#include "HomeLists.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "CooperationPhase.h"
#include "HomeOrdering.h"
#include "Palette.h"
#include "ProjectCycleSchedule.h"
#include "ShanghaiCalendar.h"

#include <QCoreApplication>

#include <algorithm>

// Filters are compared by this exact text, and HomeListInputs starts both of its filters with the
// same word, so the two places must change together.
const QString HomeLists::allFilter = QStringLiteral("全部");
const QString HomeLists::selfOperatedFilter = QStringLiteral("自运营");

HomeLists::HomeLists(const HomeListInputs &inputs, const Clock &clock)
    : m_inputs(inputs)
    , m_clock(clock)
{ }

QStringList HomeLists::taskFilters()
{
    return QStringList {QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全部"))}
    + TaskStage::productionWords();
}

HomeLists::Today::Today(const Clock &clock)
    : clock(clock)
    , tomorrow(ShanghaiCalendar::startOfTomorrow(clock))
    , yesterday(ShanghaiCalendar::startOfYesterday(clock))
{ }

bool HomeLists::Today::isDueByToday(const TodayTask &item) const
{
    // The calendar's own rule where there is no date or tomorrow is out of its range.
    if (!item.dueDate() || !tomorrow.isValid())
        return item.isDueByToday(clock);
    // The bound is exclusive and has no lower end: with today 3 May, an item due 3 May 23:59 in
    // Shanghai passes, as does one from last month, but 4 May 00:00 does not.
    return item.dueDate()->isValid() && *item.dueDate() < tomorrow;
}

// With today 3 May, yesterday starts at 2 May 00:00: an item due 1 May 23:59 is overdue, one due
// at any time on 2 May is merely due. Finished, terminated and held items are not overdue, however
// old their date.
bool HomeLists::Today::isOverdue(const TodayTask &item) const
{
    // The task's own rule where there is no date or yesterday is out of the calendar's range.
    if (!item.dueDate() || !yesterday.isValid())
        return item.isOverdue(clock);
    if (item.isCompleted() || item.terminated())
        return false;
    // At least two days late: due on a Shanghai day before yesterday.
    return item.dueDate()->isValid() && *item.dueDate() < yesterday && !item.isHeldForReview();
}

namespace {

// An open item of the to-do list: due by the end of today, or overdue without a due date.
bool isTodoItem(const TodayTask &item, const HomeLists::Today &today)
{
    if (item.isCompleted() || item.terminated())
        return false;
    // A dated item needs only the due test, since a date before yesterday is also before tomorrow.
    // An undated one is left to the task's own overdue rule.
    return item.dueDate() ? today.isDueByToday(item) : today.isOverdue(item);
}

} // namespace

QList<TodayTask> HomeLists::todayTodoItems() const
{
    const Today today(m_clock);
    QList<TodayTask> items;
    for (const TodayTask &task : m_inputs.todayTasks) {
        task.forEachWorkItem([&](const TodayTask &item) {
            if (isTodoItem(item, today))
                items << item;
        });
    }
    return items;
}

void HomeLists::countTodoItems(const TodayTask &task, const Today &today, TodoCounts &counts)
{
    task.forEachWorkItem([&](const TodayTask &item) {
        if (!isTodoItem(item, today))
            return;
        ++counts.todo;
        if (item.isHeldForReview())
            return;
        if (today.isOverdue(item))
            ++counts.overdue;
        else
            ++counts.dueToday;
    });
}

HomeLists::TodoCounts HomeLists::todoCounts() const
{
    const Today today(m_clock);
    TodoCounts counts;
    for (const TodayTask &task : m_inputs.todayTasks)
        countTodoItems(task, today, counts);
    return counts;
}

qsizetype HomeLists::dueTodayItems() const
{
    return todoCounts().dueToday;
}

qsizetype HomeLists::overdueItems() const
{
    return todoCounts().overdue;
}

// The result points into the inputs' own list, so it holds only while that list is unchanged. A
// selected id no longer among the home projects gives null, and the lists are then not narrowed.
const AccountProject *HomeLists::activeHomeProject() const
{
    const QString &selected = m_inputs.selectedHomeProjectId;
    if (selected.isEmpty())
        return nullptr;
    for (const AccountProject &project : m_inputs.homeProjects) {
        if (project.id == selected)
            return &project;
    }
    return nullptr;
}

QString HomeLists::activeHomeProjectId() const
{
    const AccountProject *active = activeHomeProject();
    return active ? active->id : QString();
}

bool HomeLists::matchesProjectFilter(const TodayTask &task) const
{
    const AccountProject *active = activeHomeProject();
    return !active || task.anyWorkItemMatchesProject(active->id, active->name);
}

bool HomeLists::hasWorkDueByToday(const TodayTask &task, const Today &today)
{
    bool due = false;
    task.forEachWorkItem([&](const TodayTask &item) {
        // The walk goes on after a hit, so `due` is tested first to spare the later items the date
        // rules and to keep a found hit from being overwritten.
        if (!due && !item.isCompleted() && !item.terminated())
            due = today.isDueByToday(item) || today.isOverdue(item);
    });
    return due;
}

bool HomeLists::matchesTaskFilter(const TodayTask &task, const QString &filter)
{
    return filter == allFilter || filter == task.phase();
}

bool HomeLists::matchesHomeListFilters(const TodayTask &task) const
{
    return matchesFilters(task, Today(m_clock), activeHomeProject());
}

bool HomeLists::matchesFilters(const TodayTask &task, const Today &today,
                               const AccountProject *active) const
{
    // The phase comparison comes first because it is cheap; the other two tests walk the task's
    // work items.
    return matchesTaskFilter(task, m_inputs.taskFilter) && hasWorkDueByToday(task, today)
        && (!active || task.anyWorkItemMatchesProject(active->id, active->name));
}

QList<TodayTask> HomeLists::searchResults() const
{
    const QString text = m_inputs.searchText.trimmed();
    // Project and day bounds are found once here rather than for each task, which also judges the
    // whole list against one present.
    const AccountProject *active = activeHomeProject();
    const Today today(m_clock);
    QList<TodayTask> results;
    for (const TodayTask &task : m_inputs.todayTasks) {
        if (matchesFilters(task, today, active) && task.matchesSearchText(text))
            results << task;
    }
    return results;
}

bool HomeLists::isSelfOperated(const AccountProject &project)
{
    // A project without an operation mode counts as not self-operated.
    return project.operationMode && *project.operationMode == QStringLiteral("self");
}

QStringList HomeLists::projectFilterTitles() const
{
    QStringList titles {allFilter};
    for (const ProjectOption &category : m_inputs.projectOptions.categories) {
        if (category.enabled)
            titles << category.name;
    }
    if (std::any_of(m_inputs.homeProjects.cbegin(), m_inputs.homeProjects.cend(), isSelfOperated))
        titles << selfOperatedFilter;
    return titles;
}

QString HomeLists::settledProjectFilter(const QString &filter, const QStringList &titles)
{
    return titles.contains(filter) ? filter : allFilter;
}

qint64 HomeLists::homeTodoCount(const AccountProject &project) const
{
    return m_inputs.homeTodoCounts.value(project.id, 0);
}

ProjectCard HomeLists::makeProjectCard(const AccountProject &project, qint64 todoCount,
                                       const Clock &clock)
{
    // One schedule for every figure of the card: making it copies and sorts the project's videos.
    const ProjectCycleSchedule schedule = project.cycleSchedule(clock.now());
    const QString word = schedule.healthWord();
    const bool selfOperated = isSelfOperated(project);

    ProjectCard card;
    card.id = project.id;
    card.name = project.name;
    card.todoCount = todoCount;
    card.avatarColors = project.avatarColors;
    card.people = project.cardPeople();
    card.statusColor = project.cycleHealthColor(schedule);
    if (selfOperated) {
        // The level doubles as the key homeProjectCards compares with the chosen filter, so it
        // must be the filter's own word.
        card.level = selfOperatedFilter;
        card.cycleCaption = project.nextTaskCaption().value_or(QString());
        card.monthlyPublished = project.monthlyPublishedCount.value_or(0);
    } else {
        card.level = project.level;
        card.startDate = project.cycleStartText(schedule);
        card.endDate = project.cycleEndText(schedule);
        card.cycleCaption = project.cycleRangeText(schedule, currentAppLocale());
    }

    const qint64 quota = project.quotaCount;
    const qint64 counted = project.countedVideoCount();
    // Only the current round counts: quota 8 with 19 counted videos gives 19 % 8 = 3 done, 5
    // remaining and a progress of 0.375. At 16 the round starts over, with 0 done and 8 remaining.
    // The quota test also prevents a division by zero.
    const qint64 done = quota >= 1 ? counted % quota : 0;
    card.remainingCount = project.metricsKnown ? std::max<qint64>(0, quota - done) : 0;

    // A publication target replaces the quota as the source of the progress bar, but
    // remainingCount keeps its quota figure.
    if (const auto target = project.publicationTargetProgress()) {
        card.targetProgressLabel = target->text;
        card.progressValue = target->ratio;
        card.progressColor = Palette::statusGreen();
    } else {
        card.progressValue = quota >= 1 ? std::min(1.0, double(done) / double(quota)) : 0.0;
        card.progressColor = AccountProject::colorForCycleHealth(word);
    }

    const CooperationPhase phase = project.cooperationPhase();
    if (selfOperated || phase == CooperationPhase::NotStarted || phase == CooperationPhase::Ended)
        card.status = project.cycleHealthLabel(schedule);
    else
        card.status = AccountProject::captionForCycleHealth(word);
    return card;
}

QList<ProjectCard> HomeLists::homeProjectCards() const
{
    const QString chip = settledProjectFilter(m_inputs.projectFilter, projectFilterTitles());
    QList<ProjectCard> cards;
    for (const AccountProject &project : m_inputs.homeProjects) {
        ProjectCard card = makeProjectCard(project, homeTodoCount(project), m_clock);
        // The card is made before the test because its level is settled there. A card without a
        // level matches no title, so it is shown under every filter rather than lost.
        if (chip == allFilter || card.level == chip || card.level.isEmpty())
            cards << card;
    }
    return HomeOrdering::sortedByUrgency(cards);
}

bool HomeLists::hasProjectCatalog() const
{
    return !m_inputs.projectsUnavailable && !m_inputs.catalogProjects.isEmpty();
}

bool HomeLists::isHomeLoading() const
{
    // Loading is reported only while there is nothing to show yet; a usable catalog or any board
    // task ends it, even if the load goes on.
    return m_inputs.isLoadingTasks && !hasProjectCatalog() && !m_inputs.hasBoardTasks;
}
