#include "SessionStore.h"
#include "StoreContext.h"
#include "StoreInternals.h"
#include "TaskCaches.h"

#include "Clock.h"
#include "OffThread.h"
#include "ProjectListMatch.h"
#include "ProjectMembershipIndex.h"
#include "ShanghaiCalendar.h"
#include "AppLanguage.h"
#include "TaskFolder.h"
#include "PreparedFold.h"

#include <algorithm>

// The home page's lists: its projects, today's rows and the projects' todo counts.

namespace {

// Calls `visit` with each work item of each task.
template<typename Rows, typename Visit> void forEachWorkItem(const Rows &tasks, Visit visit)
{
    for (const TodayTask &task : tasks)
        task.forEachWorkItem(visit);
}

// `held` becomes `value`; what it held is let go of here or, when it may be the last share of
// many rows, beside the GUI thread.
template<typename Value> void replaceHeld(Value &held, Value value, bool here)
{
    if (here)
        held = std::move(value);
    else
        OffThread::release(std::exchange(held, std::move(value)));
}

} // namespace

TaskRows TaskCaches::withoutEndedItems(const TaskRows &rows, const QList<AccountProject> &ended,
                                       const Clock &clock, const QLocale &locale)
{
    const ProjectListMatch endedMatch(ended);
    const auto inEnded = [&endedMatch](const TodayTask &item) { return endedMatch.matches(item); };
    const auto fold = [&](const QList<TodayTask> &tasks) {
        return TaskFolder(tasks, true, clock, locale).all();
    };
    // The rows are groups of one key each, in key order: a row whose work items are all kept is
    // what a fold of its items gives again, so only the rows that lose items are folded again,
    // and the others stay the fold's rows they are.
    TaskRows result;
    result.setBase(rows.base());
    result.reserve(rows.size());
    bool droppedAny = false;
    bool foldWhole = false;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TodayTask &row = rows.at(i);
        bool dropped = false;
        row.forEachWorkItem([&](const TodayTask &item) { dropped = dropped || inEnded(item); });
        if (!dropped) {
            if (rows.isBaseRow(i))
                result.appendBaseRow(rows.basePosition(i));
            else
                result.appendRow(row);
            continue;
        }
        droppedAny = true;
        QList<TodayTask> kept;
        row.forEachWorkItem([&](const TodayTask &item) {
            if (!inEnded(item))
                kept << item;
        });
        if (kept.isEmpty())
            continue;
        const QList<TodayTask> folded = fold(kept);
        // Items of one row give one row of the same key; anything else is folded whole below.
        if (folded.size() != 1 || folded.constFirst().id() != row.id()) {
            foldWhole = true;
            break;
        }
        result.appendRow(folded.constFirst());
    }
    if (!droppedAny)
        return rows;
    if (!foldWhole)
        return result;
    QList<TodayTask> items;
    for (const TodayTask &row : rows) {
        row.forEachWorkItem([&](const TodayTask &item) {
            if (!inEnded(item))
                items << item;
        });
    }
    return TaskRows(fold(items));
}

bool TaskCaches::HomeListInputs::operator==(const HomeListInputs &other) const
{
    // The cheap and the likely different first; lists shared with the store compare at once.
    return day == other.day && language == other.language && account == other.account
        && people == other.people && remote == other.remote && catalog == other.catalog
        && tasks == other.tasks && own == other.own;
}

bool TaskCaches::HomeListKey::operator==(const HomeListKey &other) const
{
    return revision == other.revision && day == other.day && language == other.language
        && account == other.account && people == other.people && remote == other.remote
        && catalog == other.catalog;
}

TaskCaches::HomeListInputs TaskCaches::homeListInputs() const
{
    return HomeListInputs {m_remoteTasks,
                           m_ownTasksCache,
                           m_store.remoteProjects(),
                           m_store.catalogProjects(),
                           m_store.directoryProfiles(),
                           m_store.account(),
                           ShanghaiCalendar::dayKey(m_context.clock().now()),
                           currentAppLocale().name()};
}

TaskCaches::HomeListKey TaskCaches::homeListKey() const
{
    return HomeListKey {m_taskCacheRevision,
                        m_store.remoteProjects(),
                        m_store.catalogProjects(),
                        m_store.directoryProfiles(),
                        m_store.account(),
                        ShanghaiCalendar::dayKey(m_context.clock().now()),
                        currentAppLocale().name()};
}

TaskCaches::HomeLists TaskCaches::buildHomeLists(const HomeListInputs &inputs, const Clock &clock,
                                                 const QLocale &locale)
{
    HomeLists lists;
    QList<AccountProject> projects = mergedHomeProjects(inputs.remote, inputs.catalog);
    for (const AccountProject &project : std::as_const(projects)) {
        if (project.isEnded())
            lists.ended << project;
    }
    // The directory read once for every task and project below.
    const QHash<QString, QString> canonical = canonicalIds(inputs.people);
    const AccountPersonMatch isAccount(inputs.account, canonical);
    const bool isSuper = inputs.account && inputs.account->isSuper;
    // A super admin is shown every project: the account's own items are not looked for.
    QList<const TodayTask *> mine;
    if (!isSuper) {
        forEachWorkItem(inputs.tasks, [&](const TodayTask &item) {
            if (isAccountItem(item, isAccount))
                mine << &item;
        });
    }
    for (AccountProject &project : projects) {
        if (project.isEnded())
            continue;
        const bool shown = isSuper || isAccount(project.producerId, project.producer)
            || std::any_of(mine.cbegin(), mine.cend(), [&project](const TodayTask *item) {
                               return item->belongsToAccountProject(project);
                           });
        if (shown)
            lists.projects << std::move(project);
    }
    // Kept until the next rebuild: no room beyond the projects shown.
    lists.projects.squeeze();
    TaskRows active = inputs.own;
    if (!lists.ended.isEmpty())
        active = withoutEndedItems(active, lists.ended, clock, locale);
    const KelvraAccount *account = inputs.account ? &*inputs.account : nullptr;
    // Today's rows are picked from the own rows, the full fold's rows where those are its.
    TaskRows &today = lists.today;
    today.setBase(active.base());
    for (qsizetype i = 0; i < active.size(); ++i) {
        const TodayTask &task = active.at(i);
        if (!task.isOpen())
            continue;
        if (task.isInReview() ? !(task.awaitsReviewBy(account) || task.isAssignedTo(account))
                              : task.dispatchHold())
            continue;
        if (active.isBaseRow(i))
            today.appendBaseRow(active.basePosition(i));
        else
            today.appendRow(task);
    }
    lists.todoCounts = todoCounts(today, lists.projects, clock);
    return lists;
}

void TaskCaches::prepareHomeLists(PreparedFold &fold, const std::optional<KelvraAccount> &account,
                                  QList<AccountProject> remote, QList<AccountProject> catalog,
                                  QList<KelvraPerson> people)
{
    const KelvraAccount *owner = account ? &*account : nullptr;
    QList<qsizetype> own;
    own.reserve(fold.tasks.size());
    for (qsizetype i = 0; i < fold.tasks.size(); ++i) {
        if (isOwnTask(fold.tasks.at(i), owner))
            own << i;
    }
    fold.ownAccount = account;
    fold.own = fold.folder->subset(own);
    fold.leftOutOfAll = leftOutParents(fold.tasks, nullptr, &fold.parentIds);
    if (!fold.parentIds.isEmpty())
        fold.leftOutOfOwn = leftOutParents(fold.tasks, &own);
    fold.ownPositions = std::move(own);
    fold.home = prepareHome(HomeListInputs {fold.tasks, fold.own, std::move(remote),
                                            std::move(catalog), std::move(people), account,
                                            fold.day, fold.locale.name()},
                            fold.clock, fold.locale);
}

std::shared_ptr<const TaskCaches::PreparedHome>
TaskCaches::prepareHome(HomeListInputs inputs, const Clock &clock, const QLocale &locale)
{
    HomeLists lists = buildHomeLists(inputs, clock, locale);
    return std::make_shared<const PreparedHome>(PreparedHome {std::move(inputs), std::move(lists)});
}

void TaskCaches::offerHomeLists(std::shared_ptr<const PreparedHome> home)
{
    m_offeredHome = std::move(home);
}

void TaskCaches::dropReplacedHome()
{
    // Let go of here, not beside the GUI thread: its rows share the folded tasks, which a few
    // changed tasks then change in place, and a share still held elsewhere would copy them.
    // What it alone holds is little: the project cards of one key and rows of their own.
    m_replacedHome.reset();
}

void TaskCaches::rebuildHomeCaches()
{
    const std::shared_ptr<const PreparedHome> offered = std::exchange(m_offeredHome, nullptr);
    HomeListKey key = homeListKey();
    // Nothing the lists read moved since they were made.
    if (m_homeKey && *m_homeKey == key)
        return;
    // Back to what the lists read before their last change.
    if (m_replacedHome && m_replacedHome->key == key) {
        HomeLists lists = std::move(m_replacedHome->lists);
        m_replacedHome.reset();
        takeHomeLists(std::move(key), std::move(lists));
        return;
    }
    // Made beside the GUI thread, over what the store holds now.
    const bool taken = offered && offered->inputs == homeListInputs();
    takeHomeLists(std::move(key), taken ? offered->lists
                                        : buildHomeLists(homeListInputs(), m_context.clock(),
                                                         currentAppLocale()));
}

void TaskCaches::takeHomeLists(HomeListKey key, HomeLists lists)
{
    // Lists over the same tasks on the same day are kept once replaced: the projects' figures
    // that land after a refresh replace the project lists, and the next refresh that brings
    // nothing new puts back those it applied, so the home lists go back and forth between two
    // keys. Their rows share the tasks the new lists' rows do.
    std::optional<ReplacedHome> replaced;
    if (m_homeKey && m_homeKey->revision == key.revision && m_homeKey->day == key.day
        && m_endedHomeProjects && m_endedHomeProjects->remote == m_homeKey->remote
        && m_endedHomeProjects->catalog == m_homeKey->catalog) {
        replaced = ReplacedHome {*m_homeKey,
                                 HomeLists {m_homeProjectsCache, m_endedHomeProjects->ended,
                                            m_todayTasksCache, m_homeTodoCountCache}};
    }
    // When they are kept, the kept lists share every list replaced, and what they held before
    // shares the same folded tasks: all of it goes here, at once, as dropReplacedHome says,
    // which costs a count each and no rows. Else the lists replaced are taken apart beside the
    // GUI thread: tens of thousands of rows and cards when every task changed.
    const Release release = replaced ? Release::Here : Release::BesideGui;
    const bool here = release == Release::Here;
    replaceHeld(m_replacedHome, std::move(replaced), here);
    replaceHeld(m_homeProjectsCache, std::move(lists.projects), here);
    replaceHeld(m_endedHomeProjects,
                std::optional(EndedProjects {key.remote, key.catalog, std::move(lists.ended)}),
                here);
    setTodayRows(std::move(lists.today), release);
    replaceHeld(m_homeTodoCountCache, std::move(lists.todoCounts), here);
    m_homeKey = std::move(key);
}

QList<AccountProject> TaskCaches::endedHomeProjects()
{
    // Lists that were not changed compare at once: they share their data.
    if (m_endedHomeProjects && m_endedHomeProjects->remote == m_store.remoteProjects()
        && m_endedHomeProjects->catalog == m_store.catalogProjects())
        return m_endedHomeProjects->ended;
    return keepEndedHomeProjects(mergedHomeProjects());
}

QList<AccountProject> TaskCaches::keepEndedHomeProjects(const QList<AccountProject> &merged)
{
    QList<AccountProject> ended;
    for (const AccountProject &project : merged) {
        if (project.isEnded())
            ended << project;
    }
    m_endedHomeProjects
        = EndedProjects {m_store.remoteProjects(), m_store.catalogProjects(), ended};
    return ended;
}

void TaskCaches::takeTodayRows(const QSet<QString> &keys)
{
    const QList<AccountProject> ended = endedHomeProjects();
    const ProjectListMatch endedMatch(ended);
    const KelvraAccount *account = m_store.account() ? &*m_store.account() : nullptr;
    // The todo counts go by the work items due by today of today's rows: those of the rows
    // replaced below leave them and those of the new rows join them.
    QList<TodayTask> leaving;
    QList<TodayTask> joining;
    const auto dueItemsOf = [&](const TaskRows &rows, const QString &key, QList<TodayTask> &items) {
        const auto row = std::lower_bound(
            rows.cbegin(), rows.cend(), key,
            [](const TodayTask &task, const QString &wanted) { return task.id() < wanted; });
        if (row == rows.cend() || row->id() != key)
            return;
        row->forEachWorkItem([&](const TodayTask &item) {
            if (item.isOpen()
                && (item.isDueByToday(m_context.clock()) || item.isOverdue(m_context.clock())))
                items << item;
        });
    };
    for (const QString &key : keys)
        dueItemsOf(m_todayTasksCache, key, leaving);
    for (const QString &key : keys) {
        const auto own = std::lower_bound(
            m_ownTasksCache.cbegin(), m_ownTasksCache.cend(), key,
            [](const TodayTask &task, const QString &wanted) { return task.id() < wanted; });
        std::optional<TodayTask> active;
        // When the row is the own row as it is and that is the full fold's: its position there.
        qsizetype activeBase = -1;
        if (own != m_ownTasksCache.cend() && own->id() == key) {
            // The row less its work items of ended projects, folded again as the whole list is.
            QList<TodayTask> kept;
            bool dropped = false;
            own->forEachWorkItem([&](const TodayTask &item) {
                if (endedMatch.matches(item))
                    dropped = true;
                else
                    kept << item;
            });
            if (!dropped) {
                active = *own;
                const qsizetype index = own - m_ownTasksCache.cbegin();
                if (m_ownTasksCache.isBaseRow(index))
                    activeBase = m_ownTasksCache.basePosition(index);
            } else if (!kept.isEmpty()) {
                for (const TodayTask &row : foldTasks(kept, true)) {
                    if (row.id() == key)
                        active = row;
                }
            }
        }
        if (active
            && (!active->isOpen()
                || (active->isInReview()
                        ? !(active->awaitsReviewBy(account) || active->isAssignedTo(account))
                        : std::as_const(*active).dispatchHold())))
            active.reset();
        if (activeBase >= 0 && active)
            putRow(m_todayTasksCache, key, activeBase, std::nullopt, &m_todayEdits);
        else
            putRow(m_todayTasksCache, key, -1, active, &m_todayEdits);
        dueItemsOf(m_todayTasksCache, key, joining);
    }
    if (leaving.isEmpty() && joining.isEmpty())
        return;
    // A later project of the same id decides its count, as in recomputeDayCaches.
    QHash<QString, const AccountProject *> projectById;
    for (const AccountProject &project : std::as_const(m_homeProjectsCache))
        projectById.insert(project.id, &project);
    const ProjectMembershipIndex left(leaving);
    const ProjectMembershipIndex joined(joining);
    for (auto it = projectById.cbegin(); it != projectById.cend(); ++it) {
        const qint64 change = joined.indicesOf(it.key(), (*it)->name).size()
            - left.indicesOf(it.key(), (*it)->name).size();
        if (change != 0)
            m_homeTodoCountCache[it.key()] += change;
    }
}

void TaskCaches::setTodayRows(TaskRows rows, Release release)
{
    TaskRows &kept = m_todayTasksCache;
    const qsizetype keptCount = kept.size();
    const qsizetype newCount = rows.size();
    const qsizetype shorter = std::min(keptCount, newCount);
    const auto same = [&](qsizetype keptRow, qsizetype newRow) {
        return kept.isSameRow(keptRow, rows, newRow) || kept.at(keptRow) == rows.at(newRow);
    };
    qsizetype head = 0;
    while (head < shorter && same(head, head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && same(keptCount - 1 - tail, newCount - 1 - tail))
        ++tail;
    if (head + tail < std::max(keptCount, newCount) || m_todayEdits.revision() == 0)
        m_todayEdits.splice(head, keptCount - head - tail, newCount - head - tail);
    replaceHeld(kept, std::move(rows), release == Release::Here);
}

QList<AccountProject> TaskCaches::mergedHomeProjects() const
{
    return mergedHomeProjects(m_store.remoteProjects(), m_store.catalogProjects());
}

QList<AccountProject> TaskCaches::mergedHomeProjects(const QList<AccountProject> &remote,
                                                     const QList<AccountProject> &catalog)
{
    QHash<QString, const AccountProject *> remoteById;
    remoteById.reserve(remote.size());
    for (const AccountProject &project : remote)
        remoteById.insert(project.id, &project);
    QSet<QString> seen;
    QList<AccountProject> merged;
    for (const QList<AccountProject> *list : {&catalog, &remote}) {
        for (const AccountProject &project : *list) {
            if (seen.contains(project.id))
                continue;
            seen.insert(project.id);
            AccountProject entry = project;
            if (const AccountProject *remoteCopy = remoteById.value(project.id)) {
                entry.inheritProducer(remoteCopy);
                entry.producerId = remoteCopy->producerId;
                entry.producer = remoteCopy->producer;
                if (!remoteCopy->cooperationStatus.trimmed().isEmpty())
                    entry.cooperationStatus = remoteCopy->cooperationStatus;
            }
            entry.cooperationStatus = entry.cooperationStatus.trimmed();
            merged << std::move(entry);
        }
    }
    return merged;
}

void TaskCaches::recomputeDayCaches()
{
    dropReplacedHome();
    m_homeTodoCountCache = todoCounts(m_todayTasksCache, m_homeProjectsCache, m_context.clock());
}

QHash<QString, qint64> TaskCaches::todoCounts(const TaskRows &today,
                                              const QList<AccountProject> &projects,
                                              const Clock &clock)
{
    QList<const TodayTask *> items;
    items.reserve(today.size());
    forEachWorkItem(today, [&](const TodayTask &item) {
        if (item.isOpen() && (item.isDueByToday(clock) || item.isOverdue(clock)))
            items << &item;
    });
    const ProjectMembershipIndex membership(items);
    QHash<QString, qint64> counts;
    for (const AccountProject &project : projects)
        counts.insert(project.id, membership.indicesOf(project.id, project.name).size());
    return counts;
}
