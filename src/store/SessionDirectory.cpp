/*
 * Joins the staff directory to the session's projects, tasks and account. The reload coroutines
 * fetch from the service, prepare costly lists on another thread from copies, and then apply the
 * result to the store in one batch on the GUI thread. Since the store can change during a wait,
 * they check the session again after it and compare keys or revisions to see whether the prepared
 * work still fits. applyDirectoryPeople() is where people reach the store, and the mark it leaves
 * (a task revision and the people used) lets later runs skip filling the same tasks again.
 */
#include "SessionDirectory.h"
#include "CustomerOperations.h"
#include "KelvraAPI.h"
#include "ProjectOperations.h"
#include "SessionAccount.h"
#include "SessionPersistence.h"
#include "SessionRefresh.h"
#include "SessionStore.h"
#include "StoreAreas.h"
#include "StoreContext.h"
#include "StoreInternals.h"
#include "TaskCaches.h"

#include "AppLanguage.h"
#include "DirectoryIndex.h"
#include "FixedClock.h"
#include "OffThread.h"
#include "PreparedFold.h"
#include "ShanghaiCalendar.h"
#include "KelvraAPIError.h"
#include "ProjectPerson.h"
#include "ProjectTaskGroups.h"
#include "ProjectsReply.h"
#include "TaskProjectLinking.h"

#include <QPointer>

#include <algorithm>
#include <functional>

namespace {

// The first option whose id matches gives the name; with no match the caller's own text is kept.
QString optionName(const QList<ProjectOption> &options,
                   const std::function<bool(const QString &)> &matches, const QString &fallback)
{
    for (const ProjectOption &option : options) {
        if (matches(option.id))
            return option.name;
    }
    return fallback;
}

} // namespace

SessionDirectory::SessionDirectory(StoreContext &context)
    : m_context(context)
    , m_store(context.store())
{ }

void SessionDirectory::advanceGeneration()
{
    ++m_directoryGeneration;
    m_context.markChanged();
}

void SessionDirectory::clear()
{
    m_directoryPeople.clear();
    m_directoryProfiles.clear();
    m_departedIds.clear();
    m_departedNames.clear();
    // The mark goes together with the people it was made from; otherwise tasks of a later session
    // could be taken as filled already.
    m_filledTasksRevision.reset();
    m_tasksFilledFrom.clear();
    m_directoryGeneration = 0;
    m_context.markChanged();
}

QList<AccountProject> SessionDirectory::decorateProjects(const QList<AccountProject> &projects,
                                                         const QList<TodayTask> &openFolded,
                                                         const QList<TodayTask> &allFolded) const
{
    // The groups are built once here and then looked up for each project, instead of walking the
    // task lists again per project.
    return decorateProjects(projects, ProjectTaskGroups(openFolded, allFolded));
}

QList<AccountProject> SessionDirectory::decorateProjects(QList<AccountProject> projects,
                                                         const ProjectTaskGroups &groups) const
{
    return decorateProjects(std::move(projects), groups, decoration());
}

SessionDirectory::Decoration SessionDirectory::decoration() const
{
    // Gathers what the static overload needs, as that one reads no member of this object.
    return Decoration {m_directoryPeople, m_departedIds, m_departedNames, m_store.account(),
                       m_store.projectOptions()};
}

QList<AccountProject> SessionDirectory::decorateProjects(QList<AccountProject> projects,
                                                         const ProjectTaskGroups &groups,
                                                         const Decoration &decoration)
{
    // Ids are trimmed and blank ones left out, so a person without an id adds nothing to the set.
    QSet<QString> employed;
    for (const KelvraPerson &person : decoration.people) {
        const QString id = person.id.value_or(QString()).trimmed();
        if (!id.isEmpty())
            employed.insert(id);
    }
    const KelvraAccount *account = decoration.account ? &*decoration.account : nullptr;
    for (AccountProject &project : projects) {
        project.hiddenStaffIds = decoration.departedIds;
        project.hiddenStaffNames = decoration.departedNames;
        project.employedStaffIds = employed;
        project.addTaskAssignees(groups.openTasksNamed(project.name),
                                 groups.relatedTasks(project.id, project.name));
        project.applyAccountAvatar(account);
        // The level may itself hold an id when no category id is given. With category id "3" and
        // an option "3" named "Retail", the level becomes "Retail"; if no option has that id, the
        // level stays as it was. The billing type below follows the same rule with the contract
        // options.
        const QString categoryKey = project.projectCategoryId.value_or(project.level);
        project.level = optionName(
            decoration.options.categories,
            [&categoryKey](const QString &id) { return id == categoryKey; }, project.level);
        const QString contractKey = project.contractTypeId.value_or(project.billingType);
        project.billingType = optionName(
            decoration.options.contracts,
            [&contractKey](const QString &id) { return id == contractKey; }, project.billingType);
    }
    return projects;
}

namespace {

QList<AccountProject> projectsWithPeople(const QList<AccountProject> &projects,
                                         const QHash<QString, KelvraPerson> &index,
                                         const QSet<QString> &employedIds,
                                         const QSet<QString> &departedIds,
                                         const QSet<QString> &departedNames)
{
    QList<AccountProject> applied;
    applied.reserve(projects.size());
    for (const AccountProject &project : projects) {
        AccountProject filled = DirectoryIndex::fillProject(project, index);
        filled.hiddenStaffIds = departedIds;
        filled.hiddenStaffNames = departedNames;
        filled.employedStaffIds = employedIds;
        // The three staff sets must be on the project before this call, which is given the project
        // along with its avatars to decide who is shown.
        filled.memberAvatars = visibleProjectPeople(filled.memberAvatars, filled);
        applied << filled;
    }
    return applied;
}

// The ids of the people that stay (not departed).
QSet<QString> employedIdsOf(const QList<KelvraPerson> &people, const QSet<QString> &departedIds)
{
    QSet<QString> employed;
    for (const KelvraPerson &person : people) {
        // A person without an id cannot be matched against the departed ones and is left out.
        if (person.id && !departedIds.contains(*person.id))
            employed.insert(*person.id);
    }
    return employed;
}

// The account with its directory entry's name, picture and colour; none when it has no entry.
std::optional<KelvraAccount> accountFromDirectory(const std::optional<KelvraAccount> &account,
                                                  const QHash<QString, KelvraPerson> &index)
{
    if (!account)
        return std::nullopt;
    // The account is looked up by its openId, the key it shares with the directory.
    const auto hit = index.constFind(account->openId);
    if (hit == index.cend())
        return std::nullopt;
    KelvraAccount filled = *account;
    if (!hit->name.isEmpty())
        filled.name = hit->name;
    // The picture is taken over even when it is empty, so one removed in the directory disappears
    // here too. An empty name or colour, in contrast, leaves the account's own.
    filled.avatarUrl = hit->avatarUrl;
    if (!hit->avatarColor.isEmpty())
        filled.avatarColor = hit->avatarColor;
    return filled;
}

} // namespace

QList<AccountProject>
SessionDirectory::applyDirectoryToProjects(const QList<AccountProject> &projects,
                                           const QHash<QString, KelvraPerson> &index,
                                           const QSet<QString> &employedIds) const
{
    return projectsWithPeople(projects, index, employedIds, m_departedIds, m_departedNames);
}

std::optional<SessionDirectory::PeopleApplied>
SessionDirectory::peopleApplied(const QList<KelvraPerson> &people, const QSet<QString> &departedIds,
                                const QSet<QString> &departedNames,
                                const QList<AccountProject> &remote,
                                const QList<AccountProject> &catalog,
                                std::optional<KelvraAccount> account)
{
    // Works from its arguments alone, so it can run on the worker thread. It does for copies what
    // applyDirectoryPeople() does for the store, and the two must stay in step: lists prepared
    // from one result are offered for the other.
    const DirectoryIndex::Index index = DirectoryIndex::build(people);
    if (index.isEmpty())
        return std::nullopt;
    const QSet<QString> employed = employedIdsOf(people, departedIds);
    PeopleApplied applied;
    applied.remote = projectsWithPeople(remote, index, employed, departedIds, departedNames);
    applied.catalog = projectsWithPeople(catalog, index, employed, departedIds, departedNames);
    std::optional<KelvraAccount> filled = accountFromDirectory(account, index);
    // An account without a directory entry is passed through unchanged, so the result always
    // carries what the store would hold.
    applied.account = filled ? std::move(filled) : std::move(account);
    return applied;
}

bool SessionDirectory::holdsSession(const QString &token) const
{
    // A guest session fails this test even if a token is still held.
    return m_store.source() == SessionSource::Account && m_store.sessionToken() == token;
}

QCoro::Task<void> SessionDirectory::reloadProjectMetrics(QString token)
{
    QPointer<SessionStore> self = m_context.storePointer();
    // Asked again after each wait, because the store may be gone or another session signed in by
    // then. The pointer is tested first, so the store is not read once it no longer exists.
    const auto current = [&] { return self && holdsSession(token); };
    if (!current())
        co_return;
    ProjectsReply reply;
    try {
        reply = co_await m_context.api().fetchProjects(token, true);
    } catch (...) {
        // A failed fetch ends quietly and leaves the held projects and their figures as they are.
        co_return;
    }
    if (!current() || reply.unavailable)
        co_return;
    // Keyed by project id; if the reply names one twice, the later record wins.
    QHash<QString, AccountProject> fresh;
    for (const KelvraProjectRecord &record : std::as_const(reply.items)) {
        const AccountProject project = AccountProject::fromRecord(record);
        fresh.insert(project.id, project);
    }
    // Projects missing from the reply keep their figures. The lambda captures nothing and gets its
    // lists by value, so it serves on the worker thread and again below on the GUI thread.
    const auto withMetrics = [](const QHash<QString, AccountProject> &fresh,
                                QList<AccountProject> projects) {
        for (AccountProject &project : projects) {
            const auto hit = fresh.constFind(project.id);
            if (hit != fresh.cend())
                project = project.applyingMetrics(*hit);
        }
        return projects;
    };
    // The home lists over the figures made beside the GUI thread.
    std::shared_ptr<const TaskCaches::PreparedHome> home;
    for (int round = 0; round < preparationRounds; ++round) {
        // The key is read before the wait and compared after it. A difference means the store
        // changed while the lists were being made, so they are made again, up to preparationRounds
        // times; the last result is then offered as it is.
        const TaskCaches::HomeListKey read = m_context.areas().taskList().homeListKey();
        home = co_await prepareHomeAfter(
            [fresh, withMetrics](const QList<AccountProject> &remote,
                                 const QList<AccountProject> &catalog) {
                return std::pair(withMetrics(fresh, remote), withMetrics(fresh, catalog));
            });
        if (!current())
            co_return;
        // No result means there was nothing to prepare, and another round would not change that.
        if (!home || m_context.areas().taskList().homeListKey() == read)
            break;
    }
    StoreChangeBatch batch(m_context);
    ProjectOperations &projects = m_context.areas().projects();
    // Options older than the held ones are ignored: with revision 8 held, a reply with 7 changes
    // nothing, while 8 or 9 is taken.
    if (reply.projectOptions && reply.projectOptions->revision >= m_store.projectOptions().revision)
        projects.setProjectOptions(*reply.projectOptions);
    if (reply.pendingCooperationCount)
        projects.setPendingCooperationCount(reply.pendingCooperationCount);
    m_context.areas().customers().setCustomerTypesAvailable(reply.customerTypesAvailable);
    m_context.markChanged();
    // This call and endFoldUpdate() at the end enclose the list changes between them.
    // applyDirectoryPeople() below opens a pair of its own inside this one, so the pairs have to
    // nest.
    m_context.areas().taskList().beginFoldUpdate();
    m_context.areas().taskList().offerHomeLists(home);
    // The figures go onto the lists the store holds now, not onto those read before the wait, so a
    // project changed meanwhile keeps its other changes.
    projects.setRemoteProjects(withMetrics(fresh, m_store.remoteProjects()));
    projects.setCatalogProjects(withMetrics(fresh, m_store.catalogProjects()));
    projects.setTaskProjectChoices(withMetrics(fresh, m_store.taskProjectChoices()));
    // The people go on after the figures, in the order the prepared lists were made, so that the
    // store ends up with the same projects as they were built from.
    if (!m_directoryProfiles.isEmpty())
        applyDirectoryPeople(m_directoryProfiles);
    m_context.areas().taskList().endFoldUpdate();
}

// Puts one saved project into three lists, each by its own rule: the remote list takes it whole,
// the catalog merges it and takes a new one just when it is self-operated, and the task choices
// merge or add it and then lose the ended ones.
void SessionDirectory::applySavedProject(const AccountProject &project)
{
    StoreChangeBatch batch(m_context);
    // The same copy, with the account's avatar applied, goes into the three lists, so they agree
    // on it.
    const AccountProject saved
        = project.applyingAccountAvatar(m_store.account() ? &*m_store.account() : nullptr);
    const auto indexOf = [&saved](const QList<AccountProject> &list) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i).id == saved.id)
                return i;
        }
        return qsizetype(-1);
    };
    m_context.areas().taskList().beginFoldUpdate();
    QList<AccountProject> remote = m_store.remoteProjects();
    // A known project keeps its position; a new one goes to the front.
    if (const qsizetype i = indexOf(remote); i >= 0)
        remote[i] = saved;
    else
        remote.prepend(saved);
    m_context.areas().projects().setRemoteProjects(remote);

    QList<AccountProject> catalog = m_store.catalogProjects();
    if (const qsizetype i = indexOf(catalog); i >= 0) {
        catalog[i] = catalog.at(i).merging(saved);
        m_context.areas().projects().setCatalogProjects(catalog);
    } else if (saved.operationMode == QStringLiteral("self")) {
        catalog.prepend(saved);
        m_context.areas().projects().setCatalogProjects(catalog);
    }

    QList<AccountProject> choices = m_store.taskProjectChoices();
    if (const qsizetype i = indexOf(choices); i >= 0)
        choices[i] = choices.at(i).merging(saved);
    else
        choices.prepend(saved);
    // Runs after the merge, so a project that was just saved as ended drops out of the choices,
    // whether it was there before or not.
    choices.removeIf([](const AccountProject &project) { return project.isEnded(); });
    m_context.areas().projects().setTaskProjectChoices(choices);
    m_context.areas().taskList().endFoldUpdate();

    // Counted from the store after the remote list was set, so the saved project's new state is
    // included.
    m_context.areas().projects().setPendingCooperationCount(std::count_if(
        m_store.remoteProjects().cbegin(), m_store.remoteProjects().cend(),
        [](const AccountProject &project) { return project.isWaitingForCooperation(); }));
    m_context.areas().customers().setCustomerTypesAvailable(true);
    m_context.areas().projects().setProjectsUnavailable(false);
    m_context.markChanged();
}

QCoro::Task<bool> SessionDirectory::reloadDirectory(QString token)
{
    QPointer<SessionStore> self = m_context.storePointer();
    const auto current = [&] { return self && holdsSession(token); };
    if (!current())
        co_return false;
    // The second list is read as the people who left, the first as those who stay.
    std::pair<QList<KelvraPerson>, QList<KelvraPerson>> people;
    try {
        people = co_await m_context.api().fetchPeople(token);
    } catch (...) {
        co_return false;
    }
    if (!current())
        co_return false;
    QSet<QString> departedIds;
    QSet<QString> departedNames;
    for (const KelvraPerson &person : std::as_const(people.second)) {
        const QString id = person.id.value_or(QString()).trimmed();
        // A blank id must stay out of the set. applyDirectoryPeople() reads a missing id as an
        // empty string, so a blank entry would remove the staying people without an id as well.
        if (!id.isEmpty())
            departedIds.insert(id);
        const QString name = person.name.trimmed();
        if (!name.isEmpty())
            departedNames.insert(name);
    }
    // Those who left stay in the combined list, so tasks and projects that still refer to them can
    // be filled.
    const QList<KelvraPerson> all = people.first + people.second;
    // The tasks filled and the home lists made again beside the GUI thread; taken below while
    // the store still holds what they were made of.
    std::shared_ptr<const PreparedPeople> prepared;
    for (int round = 0; round < preparationRounds; ++round) {
        const TaskCaches::HomeListKey read = m_context.areas().taskList().homeListKey();
        // The departed sets are passed as copies, because a further round may need them again;
        // they are moved into the members after the loop.
        prepared = co_await preparePeople(all, departedIds, departedNames);
        if (!current())
            co_return false;
        if (!prepared || m_context.areas().taskList().homeListKey() == read)
            break;
    }
    StoreChangeBatch batch(m_context);
    // A store that holds what the last run left holds, once the people are applied, what a run
    // over the same answers builds now: it fills the tasks from the same people, and the
    // projects read them as here. The next run that brings nothing new then keeps it all.
    SessionRefresh &refresh = m_context.areas().refresh();
    // Has to be asked before the lines below change the store, since it describes the state they
    // start from.
    const bool asApplied = refresh.storeIsAsApplied();
    // Both sets must be in place before the people are applied, as that step reads them to decide
    // who is still employed.
    m_departedIds = std::move(departedIds);
    m_departedNames = std::move(departedNames);
    applyDirectoryPeople(all, false, prepared.get());
    if (asApplied)
        refresh.takeStoreAsApplied();
    co_return true;
}

QCoro::Task<std::shared_ptr<const TaskCaches::PreparedHome>>
SessionDirectory::prepareHomeAfter(ProjectListsChange change)
{
    using Home = std::shared_ptr<const TaskCaches::PreparedHome>;
    const TaskCaches &taskList = m_context.areas().taskList();
    // Without an account session, tasks or current lists there is nothing to prepare, and the
    // caller gets a null result.
    if (m_store.source() != SessionSource::Account || m_store.remoteTasks().isEmpty()
        || !taskList.isCurrent())
        co_return Home();
    TaskCaches::HomeListInputs inputs {m_store.remoteTasks(),
                                       taskList.ownTasks(),
                                       m_store.remoteProjects(),
                                       m_store.catalogProjects(),
                                       m_directoryProfiles,
                                       m_store.account(),
                                       {},
                                       {}};
    // One fixed moment serves both the day key and the work on the other thread, so a run that
    // crosses midnight does not mix two days.
    const FixedClock clock(m_context.clock().now());
    const QLocale locale = currentAppLocale();
    inputs.day = ShanghaiCalendar::dayKey(clock.now());
    inputs.language = locale.name();
    // The inputs and both departed sets are copied into the task, so the worker does not read
    // members that the GUI thread may change meanwhile.
    co_return co_await OffThread::run([inputs = std::move(inputs), change = std::move(change),
                                       departedIds = m_departedIds,
                                       departedNames = m_departedNames, clock,
                                       locale]() mutable {
        // The caller's change comes first and the people second, as when the store itself is
        // updated.
        std::tie(inputs.remote, inputs.catalog) = change(inputs.remote, inputs.catalog);
        if (!inputs.people.isEmpty()) {
            if (std::optional<PeopleApplied> applied
                = peopleApplied(inputs.people, departedIds, departedNames, inputs.remote,
                                inputs.catalog, inputs.account)) {
                inputs.remote = std::move(applied->remote);
                inputs.catalog = std::move(applied->catalog);
                inputs.account = std::move(applied->account);
            }
        }
        return TaskCaches::prepareHome(std::move(inputs), clock, locale);
    });
}

// The result of one background run, with the revision and the people it was made from, so that
// applyDirectoryPeople() can tell whether it still fits. It holds either filled tasks with their
// fold, or home lists, or neither.
struct SessionDirectory::PreparedPeople
{
    // What the work read.
    quint64 revision = 0;
    QList<KelvraPerson> people;
    // The tasks filled from the people, when that changed any, and their fold.
    std::optional<QList<TodayTask>> filled;
    std::shared_ptr<PreparedFold> fold;
    // The home lists over the held tasks, when the fill changed none; neither, when applying
    // the people changes nothing the lists read.
    std::shared_ptr<const TaskCaches::PreparedHome> home;
};

QCoro::Task<std::shared_ptr<const SessionDirectory::PreparedPeople>>
SessionDirectory::preparePeople(QList<KelvraPerson> people, QSet<QString> departedIds,
                                QSet<QString> departedNames)
{
    const TaskCaches &taskList = m_context.areas().taskList();
    // Only a store whose lists are current and hold tasks has anything worth the trip.
    if (m_store.source() != SessionSource::Account || m_store.remoteTasks().isEmpty()
        || !taskList.isCurrent())
        co_return std::shared_ptr<const PreparedPeople>();
    auto prepared = std::make_shared<PreparedPeople>();
    // Noted before the work leaves this thread; once the store's task revision has moved on, the
    // result no longer counts.
    prepared->revision = taskList.revision();
    prepared->people = people;
    const QList<TodayTask> tasks = m_store.remoteTasks();
    const TaskRows own = taskList.ownTasks();
    const std::optional<KelvraAccount> account = m_store.account();
    const QList<AccountProject> remote = m_store.remoteProjects();
    const QList<AccountProject> catalog = m_store.catalogProjects();
    const FixedClock clock(m_context.clock().now());
    const QLocale locale = currentAppLocale();
    const QString day = ShanghaiCalendar::dayKey(clock.now());
    const QList<TodayTask> earlier = taskList.earlierFold(day, locale);
    // The tasks were filled from these very people and have not changed since, and the home
    // lists read these people already: unless the projects or the account come out otherwise,
    // applying them changes nothing, and nothing need be made for it.
    const bool heldAlready = m_filledTasksRevision == taskList.revision()
        && m_tasksFilledFrom == people && m_directoryProfiles == people;
    co_return co_await OffThread::run([prepared, tasks, own, account, remote, catalog, clock,
                                       locale, day, earlier, departedIds, departedNames,
                                       heldAlready]() mutable {
        const std::optional<PeopleApplied> applied = peopleApplied(
            prepared->people, departedIds, departedNames, remote, catalog, account);
        // No usable people: applyDirectoryPeople() stops at the same empty index, so there is
        // nothing to hand over.
        if (!applied)
            return std::shared_ptr<const PreparedPeople>();
        // The result is not null but carries no tasks and no lists, which tells the applying step
        // that the held tasks need no fill.
        if (heldAlready && applied->remote == remote && applied->catalog == catalog
            && applied->account == account)
            return std::shared_ptr<const PreparedPeople>(std::move(prepared));
        const DirectoryIndex::Index index = DirectoryIndex::build(prepared->people);
        // The fill works on a copy, as the untouched tasks are still needed for the home lists
        // when nothing changes.
        QList<TodayTask> filled = tasks;
        bool changed = false;
        for (TodayTask &task : filled) {
            const TodayTask before = task;
            DirectoryIndex::fillTask(task, index);
            // One changed task is enough to make a new fold of the whole list; the flag never
            // falls back to false.
            changed = changed || !(task == before);
        }
        if (changed) {
            prepared->fold = TaskCaches::prepareFold(filled, clock.now(), locale, earlier);
            // The lists are added to the new fold itself, because they must be made over the
            // filled tasks and not over those the store still holds.
            TaskCaches::prepareHomeLists(*prepared->fold, applied->account, applied->remote,
                                         applied->catalog, prepared->people);
            prepared->filled = std::move(filled);
        } else {
            prepared->home = TaskCaches::prepareHome(
                TaskCaches::HomeListInputs {tasks, own, applied->remote, applied->catalog,
                                            prepared->people, applied->account, day,
                                            locale.name()},
                clock, locale);
        }
        return std::shared_ptr<const PreparedPeople>(std::move(prepared));
    });
}

// Carries the mark over a change that left the tasks filled. The caller passes the revision from
// before its change: if the tasks were filled at 12 and now stand at 13, passing 12 moves the mark
// to 13 and the next run skips the fill. With another revision, or other people since, the mark
// stays and the tasks are filled again.
void SessionDirectory::keepTasksFilled(quint64 revision)
{
    if (m_filledTasksRevision == revision && m_tasksFilledFrom == m_directoryProfiles)
        m_filledTasksRevision = m_context.areas().taskList().revision();
}

void SessionDirectory::applyDirectoryPeople(const QList<KelvraPerson> &people, bool tasksFilled)
{
    applyDirectoryPeople(people, tasksFilled, nullptr);
}

void SessionDirectory::applyDirectoryPeople(const QList<KelvraPerson> &people, bool tasksFilled,
                                            const PreparedPeople *prepared)
{
    const DirectoryIndex::Index index = DirectoryIndex::build(people);
    // An empty index leaves the held directory untouched instead of wiping it.
    if (index.isEmpty())
        return;
    StoreChangeBatch batch(m_context);
    m_context.areas().taskList().beginFoldUpdate();
    // The profiles keep everyone, including those who left, for filling tasks and projects;
    // m_directoryPeople gets just the ones who stay. The argument may be m_directoryProfiles
    // itself, but not m_directoryPeople, which is cleared before the argument is walked.
    m_directoryProfiles = people;
    m_directoryPeople.clear();
    for (const KelvraPerson &person : people) {
        if (!m_departedIds.contains(person.id.value_or(QString())))
            m_directoryPeople << person;
    }
    m_context.markChanged();
    TaskCaches &taskList = m_context.areas().taskList();
    // Tasks filled from these very people, and not changed since, would stay as they are.
    const bool filledAlready = tasksFilled
        || (m_filledTasksRevision == taskList.revision() && m_tasksFilledFrom == people);
    // What was made beside the GUI thread stands while the tasks are those it read.
    if (prepared && (prepared->revision != taskList.revision() || prepared->people != people))
        prepared = nullptr;
    // A valid result without filled tasks means that the fill would change nothing, so the tasks
    // are left alone. Without a valid result, the last branch fills them here on the GUI thread.
    if (!filledAlready && prepared) {
        if (prepared->filled) {
            // The fold is offered before the tasks are set, so that it is at hand when the store
            // takes them.
            taskList.offerFold(prepared->fold);
            taskList.setRemoteTasks(*prepared->filled);
        }
    } else if (!filledAlready) {
        taskList.changeTasks([&index](TodayTask &task) { DirectoryIndex::fillTask(task, index); });
    }
    if (prepared && prepared->home)
        taskList.offerHomeLists(prepared->home);
    // Read after the fill, which can itself raise the revision; an earlier number would make the
    // next run fill the tasks again.
    m_filledTasksRevision = taskList.revision();
    m_tasksFilledFrom = people;
    // The mark covers the current tasks and not the archived ones, so these are filled on every
    // run that gets here.
    taskList.changeArchiveTasks(
        [&index](TodayTask &task) { DirectoryIndex::fillTask(task, index); });
    // Built once and shared by the three project lists below, so they agree on who is employed.
    const QSet<QString> employed = employedIdsOf(people, m_departedIds);
    m_context.areas().projects().setRemoteProjects(
        applyDirectoryToProjects(m_store.remoteProjects(), index, employed));
    m_context.areas().projects().setCatalogProjects(
        applyDirectoryToProjects(m_store.catalogProjects(), index, employed));
    m_context.areas().projects().setTaskProjectChoices(
        applyDirectoryToProjects(m_store.taskProjectChoices(), index, employed));
    // Without a directory entry the account is neither set nor saved again.
    if (const std::optional<KelvraAccount> account = accountFromDirectory(m_store.account(), index)) {
        m_context.areas().session().setAccount(*account);
        m_context.areas().persistence().save();
    }
    m_context.areas().taskList().endFoldUpdate();
}
