#include "TaskCaches.h"

#include "FixedClock.h"
#include "OffThread.h"
#include "PreparedFold.h"
#include "SessionStore.h"
#include "StoreContext.h"
#include "StoreInternals.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "FirstProjectMatch.h"
#include "ShanghaiCalendar.h"
#include "TaskFolder.h"

#include <algorithm>

TaskCaches::TaskCaches(StoreContext &context)
    : m_context(context)
    , m_store(context.store())
{ }

void TaskCaches::setRemoteTasks(QList<TodayTask> tasks)
{
    m_remoteById.clear();
    // The tasks replaced are taken apart beside the GUI thread when this was their last copy.
    OffThread::release(std::exchange(m_remoteTasks, std::move(tasks)));
    tasksDidChange();
}

void TaskCaches::tasksDidChange()
{
    StoreChangeBatch batch(m_context);
    ++m_taskCacheRevision;
    dropReplacedHome();
    m_context.markChanged();
    rebuildOrDefer();
}

void TaskCaches::changeTasks(const std::function<void(TodayTask &)> &change)
{
    // The index shares the list: let go of it first so that nothing is copied.
    m_remoteById.clear();
    bool changed = false;
    for (TodayTask &task : m_remoteTasks) {
        // The copy shares the task's texts; a change that leaves the task as it was copies
        // nothing and rebuilds nothing.
        const TodayTask before = task;
        change(task);
        changed = changed || !(task == before);
    }
    if (changed)
        tasksDidChange();
    else
        m_remoteById.add(m_remoteTasks);
}

QList<TodayTask> TaskCaches::takeRemoteTasks()
{
    m_remoteById.clear();
    return std::exchange(m_remoteTasks, {});
}

void TaskCaches::setArchiveTasks(const std::optional<QList<TodayTask>> &tasks)
{
    m_archiveRemoteTasks = tasks;
}

void TaskCaches::changeArchiveTasks(const std::function<void(TodayTask &)> &change)
{
    if (!m_archiveRemoteTasks)
        return;
    for (TodayTask &task : *m_archiveRemoteTasks)
        change(task);
}

void TaskCaches::clear()
{
    StoreChangeBatch batch(m_context);
    m_remoteById.clear();
    m_remoteTasks.clear();
    tasksDidChange();
    m_archiveRemoteTasks.reset();
}

void TaskCaches::rebuildOrDefer()
{
    if (m_foldUpdateDepth < 1)
        rebuildDerivedCaches();
    else
        m_foldUpdatePending = true;
}

void TaskCaches::beginFoldUpdate()
{
    ++m_foldUpdateDepth;
}

void TaskCaches::endFoldUpdate()
{
    --m_foldUpdateDepth;
    if (m_foldUpdateDepth == 0 && m_foldUpdatePending) {
        m_foldUpdatePending = false;
        rebuildDerivedCaches();
    }
    // Home lists offered for this update and not taken are of no later one.
    if (m_foldUpdateDepth == 0)
        m_offeredHome.reset();
}

QList<TodayTask> TaskCaches::foldTasks(const QList<TodayTask> &tasks, bool split) const
{
    // The interface language is read once for the whole fold.
    return TaskFolder(tasks, split, m_context.clock(), currentAppLocale()).all();
}

bool TaskCaches::isOwnTask(const TodayTask &task) const
{
    return isOwnTask(task, m_store.account() ? &*m_store.account() : nullptr);
}

bool TaskCaches::isOwnTask(const TodayTask &task, const KelvraAccount *account)
{
    return task.isAssignedTo(account) || task.awaitsReviewBy(account);
}


std::shared_ptr<PreparedFold>
TaskCaches::prepareFold(QList<TodayTask> tasks, const QDateTime &now, const QLocale &locale,
                        const QList<TodayTask> &earlier)
{
    auto fold = std::make_shared<PreparedFold>(PreparedFold {.tasks = std::move(tasks),
                                                             .clock = FixedClock(now),
                                                             .locale = locale,
                                                             .day = ShanghaiCalendar::dayKey(now)});
    // The folder reads the list where the fold holds it.
    fold->folder.emplace(fold->tasks, true, fold->clock, fold->locale, earlier);
    fold->tasksById.add(fold->tasks);
    fold->foldedById.add(fold->folder->all());
    return fold;
}

QList<TodayTask> TaskCaches::earlierFold(const QString &day, const QLocale &locale) const
{
    return day == m_foldedDay && locale.name() == m_foldedLocale ? m_foldedTasks
                                                                 : QList<TodayTask>();
}

void TaskCaches::offerFold(std::shared_ptr<PreparedFold> fold)
{
    m_offeredFold = std::move(fold);
}

QList<std::pair<QString, QString>> TaskCaches::producedKeys() const
{
    QList<std::pair<QString, QString>> keys;
    for (const AccountProject &project : producedProjects())
        keys.append({project.id, project.name});
    return keys;
}

bool TaskCaches::foldStands(const QString &day, const QLocale &locale) const
{
    return m_kept && m_keptRevision == m_taskCacheRevision && !m_offeredFold
        && m_store.source() == SessionSource::Account && day == m_foldedDay
        && locale.name() == m_foldedLocale && m_store.account() == m_keptAccount
        && producedKeys() == m_keptProduced;
}

void TaskCaches::rebuildDerivedCaches()
{
    // When only what the home lists read beside the tasks moved (the projects' figures, the
    // directory), the fold, the own and browseable rows and the id indexes stand as they are.
    if (foldStands(ShanghaiCalendar::dayKey(m_context.clock().now()), currentAppLocale())) {
        rebuildHomeCaches();
        return;
    }
    m_kept = false;
    const QList<TodayTask> &tasks = m_remoteTasks;
    // One folder for the whole list and the own and browseable subsets of it: the one made
    // beside the GUI thread when it was made of these very tasks, today, in this language.
    const QLocale locale = currentAppLocale();
    const QString day = ShanghaiCalendar::dayKey(m_context.clock().now());
    const std::shared_ptr<PreparedFold> offered = std::exchange(m_offeredFold, nullptr);
    std::optional<TaskFolder> ownFolder;
    if (!offered || offered->day != day || offered->locale.name() != locale.name()
        || offered->tasks != tasks) {
        ownFolder.emplace(tasks, true, m_context.clock(), locale, earlierFold(day, locale));
    }
    TaskFolder &folder = ownFolder ? *ownFolder : *offered->folder;
    // The indexes made with the fold index the very lists the store keeps; an equal list of
    // other data is indexed again, so that the index shares the store's copy.
    const bool sameData = !ownFolder && offered->tasks.constData() == tasks.constData();
    m_remoteById.clear();
    if (sameData)
        m_remoteById = std::exchange(offered->tasksById, {});
    else
        m_remoteById.add(tasks);
    OffThread::release(std::exchange(m_foldedTasks, folder.all()));
    m_foldedDay = day;
    m_foldedLocale = locale.name();
    m_foldedById.clear();
    // The fold's rows indexed with it; the own rows' are added below.
    if (!ownFolder)
        m_foldedById = std::exchange(offered->foldedById, {});
    else
        m_foldedById.add(m_foldedTasks);
    if (m_store.source() != SessionSource::Account) {
        m_homeKey.reset();
        m_offeredHome.reset();
        dropReplacedHome();
        m_ownTasksCache = TaskRows();
        m_browseableCache = TaskRows();
        m_homeProjectsCache.clear();
        m_endedHomeProjects.reset();
        setTodayRows({});
        m_homeTodoCountCache.clear();
        return;
    }
    m_flags.fill(0, tasks.size());
    QList<qsizetype> own;
    // The own rows made with the fold, when it was made for this account; then its home lists
    // and the parents it leaves out may be taken too.
    const bool ownTaken
        = !ownFolder && offered->ownAccount && *offered->ownAccount == m_store.account();
    if (ownTaken) {
        own = std::move(offered->ownPositions);
        m_ownTasksCache = std::move(offered->own);
        m_offeredHome = offered->home;
    } else {
        own.reserve(tasks.size());
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            if (isOwnTask(tasks.at(i)))
                own << i;
        }
        m_ownTasksCache = folder.subset(own);
    }
    for (const qsizetype position : std::as_const(own))
        m_flags[position] |= Own;
    const bool isSuper = m_store.account() && m_store.account()->isSuper;
    QList<qsizetype> browseable;
    if (isSuper) {
        m_browseableCache = TaskRows::wholeOf(m_foldedTasks);
    } else {
        // The account's own projects picked and indexed once, not once per task: each task is
        // then one lookup rather than a comparison with every project.
        const QList<AccountProject> produced = producedProjects();
        const FirstProjectMatch match(produced);
        browseable.reserve(tasks.size());
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            if (isBrowseable(tasks.at(i), m_flags.at(i) & Own, match)) {
                browseable << i;
                m_flags[i] |= Browseable;
            }
        }
        m_browseableCache = folder.subset(browseable);
    }
    if (!isSuper)
        m_foldedById.add(m_ownTasksCache);

    m_groups = folder.takeGroups();
    // The parents each fold leaves out, as TaskFolder leaves them out.
    m_parentIds.clear();
    QList<qsizetype> leftOutOfAll;
    QList<qsizetype> leftOutOfOwn;
    if (ownTaken) {
        m_parentIds = std::move(offered->parentIds);
        leftOutOfAll = std::move(offered->leftOutOfAll);
        leftOutOfOwn = std::move(offered->leftOutOfOwn);
    } else {
        leftOutOfAll = leftOutParents(tasks, nullptr, &m_parentIds);
        if (!m_parentIds.isEmpty())
            leftOutOfOwn = leftOutParents(tasks, &own);
    }
    for (const qsizetype position : std::as_const(leftOutOfAll))
        m_flags[position] |= LeftOutOfAll;
    for (const qsizetype position : std::as_const(leftOutOfOwn))
        m_flags[position] |= LeftOutOfOwn;
    if (!m_parentIds.isEmpty() && !browseable.isEmpty()) {
        for (const qsizetype position : leftOutParents(tasks, &browseable))
            m_flags[position] |= LeftOutOfBrowseable;
    }
    rebuildHomeCaches();
    m_kept = true;
    m_keptRevision = m_taskCacheRevision;
    m_keptAccount = m_store.account();
    m_keptProduced = producedKeys();
}

QList<qsizetype> TaskCaches::leftOutParents(const QList<TodayTask> &tasks,
                                            const QList<qsizetype> *positions,
                                            QSet<QString> *parents)
{
    const qsizetype count = positions ? positions->size() : tasks.size();
    const auto positionAt = [positions](qsizetype i) { return positions ? positions->at(i) : i; };
    QSet<QString> named;
    for (qsizetype i = 0; i < count; ++i) {
        const QString parent = tasks.at(positionAt(i)).parentId().value_or(QString()).trimmed();
        if (!parent.isEmpty())
            named.insert(parent);
    }
    QList<qsizetype> left;
    if (!named.isEmpty()) {
        for (qsizetype i = 0; i < count; ++i) {
            const TodayTask &task = tasks.at(positionAt(i));
            if (!TaskFolder::namesStage(TodayTask::stageWord(task.phase()))
                && (named.contains(task.id()) || named.contains(task.serverId())))
                left << positionAt(i);
        }
    }
    if (parents)
        *parents = std::move(named);
    return left;
}

QList<AccountProject> TaskCaches::producedProjects() const
{
    QList<AccountProject> produced;
    for (const QList<AccountProject> *list :
         {&m_store.catalogProjects(), &m_store.remoteProjects()}) {
        for (const AccountProject &project : *list) {
            if (isProjectProducer(project))
                produced << project;
        }
    }
    return produced;
}

bool TaskCaches::isBrowseable(const TodayTask &task, bool own, const FirstProjectMatch &produced)
{
    // A task belongs to one of the projects when the first of them it belongs to exists.
    return own || produced.of(task) != nullptr;
}

bool TaskCaches::isCurrent() const
{
    return m_kept && m_keptRevision == m_taskCacheRevision && m_foldUpdateDepth == 0
        && !m_foldUpdatePending;
}

bool TaskCaches::canTakeChanges(const QList<qsizetype> &positions, const QList<TodayTask> &next,
                                const QList<TodayTask> &added) const
{
    const QList<TodayTask> &tasks = m_remoteTasks;
    if (!isCurrent() || m_store.source() != SessionSource::Account || m_flags.size() != tasks.size()
        || ShanghaiCalendar::dayKey(m_context.clock().now()) != m_foldedDay
        || currentAppLocale().name() != m_foldedLocale)
        return false;
    const auto linked = [this](const TodayTask &task) {
        return !task.parentId().value_or(QString()).trimmed().isEmpty()
            || m_parentIds.contains(task.id()) || m_parentIds.contains(task.serverId());
    };
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const TodayTask &previous = tasks.at(positions.at(i));
        if (previous.id() != next.at(i).id() || linked(previous) || linked(next.at(i)))
            return false;
    }
    QSet<QString> addedIds;
    addedIds.reserve(added.size());
    for (const TodayTask &task : added) {
        if (linked(task) || m_remoteById.position(task.id()) >= 0 || addedIds.contains(task.id()))
            return false;
        addedIds.insert(task.id());
    }
    return true;
}

QList<qsizetype> TaskCaches::membersOf(const QString &key, quint8 flag, quint8 leftOut) const
{
    // Every task of the key, the parents that fold leaves out dropped.
    QList<qsizetype> members = m_groups.positionsOf(key);
    members.removeIf([&](qsizetype position) {
        const quint8 flags = m_flags.at(position);
        return (flags & flag) != flag || (flags & leftOut);
    });
    return members;
}

bool TaskCaches::putRow(TaskRows &rows, const QString &key, qsizetype basePosition,
                        const std::optional<TodayTask> &row, ListEdits *edits)
{
    const auto at = std::lower_bound(
        rows.cbegin(), rows.cend(), key,
        [](const TodayTask &task, const QString &wanted) { return task.id() < wanted; });
    const qsizetype index = at - rows.cbegin();
    const bool found = at != rows.cend() && at->id() == key;
    const bool put = basePosition >= 0 || row;
    if (found && put) {
        if (basePosition >= 0 && rows.isBaseRow(index) && rows.basePosition(index) == basePosition)
            return false;
        // An equal row is not logged; one of the base is still taken for it.
        const bool same = edits && *at == (basePosition >= 0 ? rows.base().at(basePosition) : *row);
        if (basePosition >= 0)
            rows.setBaseRow(index, basePosition);
        else if (!same)
            rows.setRow(index, *row);
        if (edits && !same)
            edits->splice(index, 1, 1);
        return false;
    }
    if (found)
        rows.removeAt(index);
    else if (basePosition >= 0)
        rows.insertBaseRow(index, basePosition);
    else if (row)
        rows.insertRow(index, *row);
    if (edits && (found || put))
        edits->splice(index, found ? 1 : 0, put ? 1 : 0);
    return found || put;
}

void TaskCaches::ownRowsOf(TaskRows &rows, const QSet<QString> &keys)
{
    for (const QString &key : keys) {
        const auto at = std::lower_bound(
            rows.cbegin(), rows.cend(), key,
            [](const TodayTask &task, const QString &wanted) { return task.id() < wanted; });
        const qsizetype index = at - rows.cbegin();
        if (at != rows.cend() && at->id() == key && rows.isBaseRow(index))
            rows.setRow(index, *at);
    }
}

void TaskCaches::takeChanges(const QList<qsizetype> &positions, const QList<TodayTask> &next,
                             const QList<TodayTask> &added)
{
    // Home lists made for the tasks as they are follow the changes below where they stand, and
    // are then those of the tasks as they will be.
    const bool homeCurrent = m_homeKey && *m_homeKey == homeListKey();
    ++m_taskCacheRevision;
    dropReplacedHome();
    m_context.markChanged();
    const bool isSuper = m_store.account() && m_store.account()->isSuper;
    const QList<AccountProject> produced = isSuper ? QList<AccountProject>() : producedProjects();
    const FirstProjectMatch match(produced);
    // The indexes share the lists changed below: let go of them first so that nothing is
    // copied.
    m_remoteById.releaseList(0);
    m_foldedById.releaseList(0);
    if (!isSuper)
        m_foldedById.releaseList(1);
    QSet<QString> keys;
    // The home page's projects follow the account's own work items; a super admin sees all.
    const QHash<QString, QString> canonical = isSuper ? QHash<QString, QString>() : canonicalIds();
    const AccountPersonMatch isAccount(m_store.account(), canonical);
    bool accountItemsChanged = false;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const qsizetype position = positions.at(i);
        const TodayTask &task = next.at(i);
        if (!isSuper && !accountItemsChanged)
            accountItemsChanged = isAccountItem(m_remoteTasks.at(position), isAccount)
                || isAccountItem(task, isAccount);
        // The held task gives its key again.
        const QString oldKey = m_remoteTasks.at(position).foldKey(true);
        const QString key = task.foldKey(true);
        m_remoteTasks[position] = task;
        keys << oldKey << key;
        if (key != m_groups.keyOf(position))
            m_groups.rekey(position, key);
        const bool own = isOwnTask(task);
        m_flags[position]
            = (own ? Own : 0) | (!isSuper && isBrowseable(task, own, match) ? Browseable : 0);
    }
    // The added tasks after the last: no fold leaves them out, as none is a parent.
    const qsizetype firstAdded = m_remoteTasks.size();
    for (const TodayTask &task : added) {
        if (!isSuper && !accountItemsChanged)
            accountItemsChanged = isAccountItem(task, isAccount);
        const QString key = task.foldKey(true);
        m_remoteTasks << task;
        keys << key;
        m_groups.append(key);
        const bool own = isOwnTask(task);
        m_flags << quint8((own ? Own : 0)
                          | (!isSuper && isBrowseable(task, own, match) ? Browseable : 0));
    }
    if (added.isEmpty())
        m_remoteById.replaceList(0, m_remoteTasks);
    else
        m_remoteById.extendList(0, m_remoteTasks, firstAdded);

    const QList<TodayTask> &tasks = m_remoteTasks;
    const QLocale locale = currentAppLocale();
    const auto fold = [&](const QString &key, const QList<qsizetype> &members) {
        const QString stage = TodayTask::stageWord(tasks.at(members.first()).phase());
        return TaskFolder::foldGroup(tasks, key, members, stage, m_context.clock(), locale);
    };
    // The subsets' rows of these keys become their own, so that no row of theirs is a folded
    // row that changes (today's keep the values they had, for the log); then they let go of
    // the folded rows, which change without a copy.
    QList<TaskRows *> subsets {&m_ownTasksCache, &m_todayTasksCache};
    if (!isSuper)
        subsets << &m_browseableCache;
    QStringList ownIds;
    for (const TodayTask &row : m_ownTasksCache.ownRows())
        ownIds << row.id();
    for (TaskRows *rows : std::as_const(subsets)) {
        ownRowsOf(*rows, keys);
        rows->releaseBase();
    }
    if (isSuper)
        m_browseableCache = TaskRows();
    // Rows that come or go move the others: the folded index is then made again.
    bool rowsMoved = false;
    QHash<QString, QList<qsizetype>> allMembers;
    for (const QString &key : std::as_const(keys)) {
        const QList<qsizetype> all = membersOf(key, 0, LeftOutOfAll);
        allMembers.insert(key, all);
        QList<TodayTask> &folded = m_foldedTasks;
        const auto at = std::lower_bound(
            folded.cbegin(), folded.cend(), key,
            [](const TodayTask &task, const QString &wanted) { return task.id() < wanted; });
        const qsizetype index = at - folded.cbegin();
        const bool found = at != folded.cend() && at->id() == key;
        if (found && !all.isEmpty()) {
            folded[index] = fold(key, all);
        } else if (found) {
            folded.removeAt(index);
            for (TaskRows *rows : std::as_const(subsets))
                rows->baseRemoved(index);
            rowsMoved = true;
        } else if (!all.isEmpty()) {
            folded.insert(index, fold(key, all));
            for (TaskRows *rows : std::as_const(subsets))
                rows->baseInserted(index);
            rowsMoved = true;
        }
    }
    for (TaskRows *rows : std::as_const(subsets))
        rows->setBase(m_foldedTasks);
    for (const QString &key : std::as_const(keys)) {
        const QList<qsizetype> &all = allMembers[key];
        // A subset that holds the whole group takes the group's row.
        const auto putSubsetRow = [&](TaskRows &rows, quint8 flag, quint8 leftOut) {
            const QList<qsizetype> members = membersOf(key, flag, leftOut);
            if (members.isEmpty()) {
                putRow(rows, key, -1, std::nullopt);
            } else if (members == all) {
                const auto at = std::lower_bound(m_foldedTasks.cbegin(), m_foldedTasks.cend(), key,
                                                 [](const TodayTask &task, const QString &wanted) {
                                                     return task.id() < wanted;
                                                 });
                putRow(rows, key, at - m_foldedTasks.cbegin(), std::nullopt);
            } else {
                putRow(rows, key, -1, fold(key, members));
            }
        };
        putSubsetRow(m_ownTasksCache, Own, LeftOutOfOwn);
        if (!isSuper)
            putSubsetRow(m_browseableCache, Browseable, LeftOutOfBrowseable);
    }
    if (isSuper)
        m_browseableCache = TaskRows::wholeOf(m_foldedTasks);
    // The index holds the own list's rows of its own: when they are others, it is made again.
    bool ownRowsMoved = false;
    if (!isSuper) {
        const QList<TodayTask> &ownRows = m_ownTasksCache.ownRows();
        ownRowsMoved = ownRows.size() != ownIds.size();
        for (qsizetype i = 0; !ownRowsMoved && i < ownRows.size(); ++i)
            ownRowsMoved = ownRows.at(i).id() != ownIds.at(i);
    }
    if (rowsMoved || ownRowsMoved) {
        m_foldedById.clear();
        m_foldedById.add(m_foldedTasks);
        if (!isSuper)
            m_foldedById.add(m_ownTasksCache);
    } else {
        m_foldedById.replaceList(0, m_foldedTasks);
        if (!isSuper)
            m_foldedById.replaceList(1, m_ownTasksCache.ownRows());
    }
    if (accountItemsChanged) {
        rebuildHomeCaches();
    } else {
        takeTodayRows(keys);
        if (homeCurrent)
            m_homeKey->revision = m_taskCacheRevision;
    }
    m_keptRevision = m_taskCacheRevision;
}

bool TaskCaches::isAccountItem(const TodayTask &item, const AccountPersonMatch &isAccount)
{
    // By the non-blank assignee ids, else by the assignee's name.
    bool anyId = false;
    bool isMine = false;
    for (const QString &id : item.assigneeIds()) {
        if (QStringView(id).trimmed().isEmpty())
            continue;
        anyId = true;
        if (isAccount(id, QString())) {
            isMine = true;
            break;
        }
    }
    if (!anyId)
        isMine = isAccount(std::nullopt, item.assigneeName());
    if (!isMine && item.isInReview())
        isMine = isAccount(item.taskOwnerId(), item.taskOwnerName());
    return isMine;
}

bool TaskCaches::isProjectProducer(const AccountProject &project) const
{
    if (!m_store.account())
        return false;
    const QString openId = m_store.account()->openId.trimmed();
    const QString producerId = project.producerId.value_or(QString()).trimmed();
    if (!openId.isEmpty() && !producerId.isEmpty() && openId == producerId)
        return true;
    const QString name = m_store.account()->name.trimmed();
    const QString producer = project.producer.trimmed();
    return !name.isEmpty() && !producer.isEmpty() && name == producer;
}

QList<TodayTask> TaskCaches::ownOrOfProducedProjects(const QList<TodayTask> &tasks) const
{
    const QList<AccountProject> produced = producedProjects();
    const FirstProjectMatch match(produced);
    QList<TodayTask> kept;
    for (const TodayTask &task : tasks) {
        if (isBrowseable(task, isOwnTask(task), match))
            kept << task;
    }
    return kept;
}

QString TaskCaches::directoryCanonicalId(const QString &id) const
{
    for (const KelvraPerson &person : m_store.directoryProfiles()) {
        if (person.id && *person.id == id)
            return id;
        if (person.profileId == id)
            return person.id.value_or(id);
    }
    return id;
}

bool TaskCaches::isAccountPerson(const std::optional<QString> &id, const QString &name) const
{
    const QHash<QString, QString> canonical = canonicalIds();
    return AccountPersonMatch(m_store.account(), canonical)(id, name);
}

QHash<QString, QString> TaskCaches::canonicalIds() const
{
    return canonicalIds(m_store.directoryProfiles());
}

QHash<QString, QString> TaskCaches::canonicalIds(const QList<KelvraPerson> &people)
{
    QHash<QString, QString> canonical;
    canonical.reserve(2 * people.size());
    for (const KelvraPerson &person : people) {
        if (person.id && !canonical.contains(*person.id))
            canonical.insert(*person.id, *person.id);
        if (!canonical.contains(person.profileId))
            canonical.insert(person.profileId, person.id.value_or(person.profileId));
    }
    return canonical;
}

TaskCaches::AccountPersonMatch::AccountPersonMatch(const std::optional<KelvraAccount> &account,
                                                   const QHash<QString, QString> &canonical)
    : m_canonical(canonical)
{
    if (!account)
        return;
    const QStringView openId = QStringView(account->openId).trimmed();
    if (openId.isEmpty())
        return;
    m_signedIn = true;
    const QString accountId = openId.toString();
    m_accountId = canonical.value(accountId, accountId);
    m_name = account->name.trimmed();
}

bool TaskCaches::AccountPersonMatch::operator()(const std::optional<QString> &id,
                                                const QString &name) const
{
    if (!m_signedIn)
        return false;
    const QStringView trimmedId = id ? QStringView(*id).trimmed() : QStringView();
    if (!trimmedId.isEmpty()) {
        // Texts are made only when trimming took something off.
        const QString personId = trimmedId.size() == id->size() ? *id : trimmedId.toString();
        return m_canonical.value(personId, personId) == m_accountId;
    }
    const QStringView trimmedName = QStringView(name).trimmed();
    return !trimmedName.isEmpty() && trimmedName == m_name;
}

QString TaskCaches::resolveDirectoryName(const QString &text) const
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? trimmed : directoryCanonicalId(trimmed);
}
