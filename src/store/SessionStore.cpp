#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"
#include "StoreContext.h"

#include "AccountOperations.h"
#include "ActiveWindowProbe.h"
#include "AppLanguage.h"
#include "ArchiveOperations.h"
#include "CancelState.h"
#include "CancellableSleep.h"
#include "Clock.h"
#include "CustomerOperations.h"
#include "DetachedWork.h"
#include "DirectoryIndex.h"
#include "FilmStudyOperations.h"
#include "FinanceOperations.h"
#include "KelvraAPIError.h"
#include "KelvraTaskRecord.h"
#include "KelvraViewer.h"
#include "OrganisationOperations.h"
#include "ProjectMembershipIndex.h"
#include "ProjectOperations.h"
#include "ProjectPerson.h"
#include "ProjectsReply.h"
#include "RegistrationConsent.h"
#include "Scheduler.h"
#include "SessionPermissions.h"
#include "SessionPersistence.h"
#include "SessionDirectory.h"
#include "SessionRefresh.h"
#include "SessionTokenVault.h"
#include "SessionWatches.h"
#include "ShanghaiCalendar.h"
#include "SignInOperations.h"
#include "StaffPermissions.h"
#include "StoreJob.h"
#include "StoredSession.h"
#include "TaskCaches.h"
#include "TaskCancelled.h"
#include "TaskFolder.h"
#include "TaskOperations.h"
#include "TaskProjectLinking.h"
#include "TaskStageOperations.h"
#include "TaskSyncResult.h"

#include <QJsonObject>
#include <QPointer>
#include <QTimeZone>
#include <QSettings>

#include <algorithm>

SessionStore::SessionStore(SessionStoreEnvironment environment, SessionSource source,
                           QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_clock(m_environment.clock ? m_environment.clock : &Clock::system())
    , m_scheduler(m_environment.scheduler ? m_environment.scheduler : &Scheduler::system())
    , m_vault(m_environment.tokenVault)
    , m_api(m_environment.baseURL)
    , m_context(std::make_unique<StoreContext>(*this))
    , m_tasks(std::make_unique<TaskOperations>(*m_context))
    , m_taskStages(std::make_unique<TaskStageOperations>(*m_context))
    , m_projects(std::make_unique<ProjectOperations>(*m_context))
    , m_customers(std::make_unique<CustomerOperations>(*m_context))
    , m_archive(std::make_unique<ArchiveOperations>(*m_context))
    , m_finance(std::make_unique<FinanceOperations>(*m_context))
    , m_filmStudies(std::make_unique<FilmStudyOperations>(*m_context))
    , m_projectOptions(ProjectOptions::defaults())
    , m_lastCollabPollAt(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC))
    , m_permissions(std::make_unique<SessionPermissions>(m_account))
    , m_persistence(std::make_unique<SessionPersistence>(*m_context))
    , m_signIn(std::make_unique<SignInOperations>(*m_context))
    , m_profile(std::make_unique<AccountOperations>(*m_context))
    , m_organisation(std::make_unique<OrganisationOperations>(*m_context))
    , m_refresh(std::make_unique<SessionRefresh>(*this))
    , m_caches(std::make_unique<TaskCaches>(*this))
    , m_directory(std::make_unique<SessionDirectory>(*this))
    , m_watches(std::make_unique<SessionWatches>(*this))
{
    Q_ASSERT(m_vault);
    m_registrationConsent = new RegistrationConsent(this);
    ChangeBatch batch(this);
    m_shanghaiDay = ShanghaiCalendar::dayKey(m_clock->now());
    m_source = source;
    setAccount(std::nullopt);
    if (source == SessionSource::Guest && m_privacyAccepted)
        resumeStoredSession();
    rebuildDerivedCaches();
    m_changePending = false;
}

SessionStore::~SessionStore()
{
    // Work that outlives a sign-out (the logout call) ends with the store.
    m_lifetime.cancel();
    for (auto *job : {&m_refreshInFlight, &m_pullAfterWriteTask, &m_midnightWatch, &m_collabWatch,
                      &m_writeBusyReveal})
        cancelJob(*job);
}

void SessionStore::markChanged()
{
    m_changePending = true;
    if (m_batchDepth == 0) {
        m_changePending = false;
        emit changed();
    }
}

void SessionStore::closeBatch()
{
    if (--m_batchDepth == 0 && m_changePending) {
        m_changePending = false;
        emit changed();
    }
}

std::shared_ptr<StoreJob> SessionStore::newJob()
{
    return std::make_shared<StoreJob>(++m_lastJobId);
}

void SessionStore::cancelJob(std::shared_ptr<StoreJob> &job)
{
    // Taken out first: cancelling resumes the job's own work, which may replace or clear the slot.
    const std::shared_ptr<StoreJob> taken = std::exchange(job, nullptr);
    if (taken)
        taken->cancel();
}

QCoro::Task<void> SessionStore::startDetached(QCoro::Task<void> work)
{
    const DetachedWork::Guard running;
    try {
        co_await std::move(work);
    } catch (...) {
        // Detached work reports nothing; its own steps decide what a failure changes.
    }
}

bool SessionStore::hasActiveWindow() const
{
    return m_environment.hasActiveWindow ? m_environment.hasActiveWindow()
                                         : ActiveWindowProbe::appHasActiveWindow();
}

// ---- Published setters and change rules ----

void SessionStore::setPrivacyAccepted(bool accepted)
{
    if (m_privacyAccepted == accepted)
        return;
    m_privacyAccepted = accepted;
    markChanged();
}

void SessionStore::setLoginPresented(bool presented)
{
    if (m_isLoginPresented == presented)
        return;
    m_isLoginPresented = presented;
    markChanged();
}

void SessionStore::setErrorMessage(const std::optional<QString> &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    markChanged();
}

void SessionStore::setShanghaiDay(const QString &day)
{
    ChangeBatch batch(this);
    m_shanghaiDay = day;
    markChanged();
    recomputeDayCaches();
}

void SessionStore::setSessionToken(const std::optional<QString> &token)
{
    const std::optional<QString> previous = m_sessionToken;
    m_sessionToken = token;
    if (previous == token)
        return;
    ChangeBatch batch(this);
    m_receivesRemoteNotifications = false;
    m_registrationConsent->invalidate();
    m_profile->discardDeletionPlan();
    ++m_authenticationGeneration;
    markChanged();
}

void SessionStore::setAccount(const std::optional<KelvraAccount> &account)
{
    ChangeBatch batch(this);
    m_account = account;
    markChanged();
    rebuildOrDefer();
}

void SessionStore::setSource(SessionSource source)
{
    if (m_source == source)
        return;
    m_source = source;
    markChanged();
}

void SessionStore::setRemoteTasks(const QList<TodayTask> &tasks)
{
    m_remoteTasks = tasks;
    tasksDidChange();
}

void SessionStore::tasksDidChange()
{
    ChangeBatch batch(this);
    ++m_taskCacheRevision;
    markChanged();
    rebuildOrDefer();
}

void SessionStore::setRemoteProjects(const QList<AccountProject> &projects)
{
    ChangeBatch batch(this);
    m_remoteProjects = projects;
    markChanged();
    rebuildOrDefer();
}

void SessionStore::setCatalogProjects(const QList<AccountProject> &projects)
{
    ChangeBatch batch(this);
    m_catalogProjects = projects;
    markChanged();
    rebuildOrDefer();
}

void SessionStore::rebuildOrDefer()
{
    if (m_foldUpdateDepth < 1)
        rebuildDerivedCaches();
    else
        m_foldUpdatePending = true;
}

void SessionStore::beginFoldUpdate()
{
    ++m_foldUpdateDepth;
}

void SessionStore::endFoldUpdate()
{
    --m_foldUpdateDepth;
    if (m_foldUpdateDepth == 0 && m_foldUpdatePending) {
        m_foldUpdatePending = false;
        rebuildDerivedCaches();
    }
}

QUrl SessionStore::serviceBaseURL() const
{
    return m_environment.baseURL;
}

bool SessionStore::isSignedIn() const
{
    return m_source == SessionSource::Account && m_account && !m_account->needsOrg
        && !m_account->awaitingAllow && !m_account->needsPhone;
}

// ---- Saved session, restore and sign-out ----

void SessionStore::resumeStoredSession()
{
    m_persistence->resume();
}

QCoro::Task<void> SessionStore::confirmRestoredSession(QString token, quint64 generation)
{
    return m_persistence->confirm(std::move(token), generation);
}

void SessionStore::applyViewer(const KelvraViewer &viewer)
{
    const QString email = viewer.email.trimmed();
    const QString keptEmail
        = m_account && m_account->openId == viewer.openId ? m_account->email : QString();
    KelvraAccount account;
    account.accountId = viewer.accountId;
    account.openId = viewer.openId;
    account.name = viewer.name;
    account.title = viewer.title;
    account.department = viewer.department;
    account.avatarUrl = viewer.avatarUrl;
    account.isSuper = viewer.isSuper;
    account.permissions = viewer.permissions;
    account.ledger = viewer.ledger;
    account.importedData = viewer.importedData;
    account.needsOrg = viewer.needsOrg;
    account.awaitingAllow = viewer.awaitingAllow;
    account.joinCode = viewer.joinCode;
    account.email = email.isEmpty() ? keptEmail : email;
    account.phone = viewer.phone;
    account.needsPhone = viewer.needsPhone;
    account.avatarColor = viewer.avatarColor;
    account.organizationCreatedAt = viewer.organizationCreatedAt;
    if (m_account && *m_account == account)
        return;
    setAccount(account);
}

void SessionStore::saveStoredSession()
{
    m_persistence->save();
}

QCoro::Task<void> SessionStore::settleKeychain()
{
    return m_persistence->settleKeychain();
}

void SessionStore::clearSession()
{
    ChangeBatch batch(this);
    m_registrationConsent->invalidate();
    m_profile->discardDeletionPlan();
    const std::optional<QString> token = m_sessionToken;
    setSessionToken(std::nullopt);

    cancelJob(m_refreshInFlight);
    cancelJob(m_pullAfterWriteTask);
    m_refreshQueuedSilent.reset();

    beginFoldUpdate();
    m_refresh->forgetApplied();
    m_remoteTasks.clear();
    tasksDidChange();
    m_archiveRemoteTasks.reset();
    m_screenNotices.clear();
    setRemoteProjects({});
    m_projectOptions = ProjectOptions::defaults();
    setCatalogProjects({});
    m_taskProjectChoices.clear();
    m_directoryPeople.clear();
    m_directoryProfiles.clear();
    m_departedIds.clear();
    m_departedNames.clear();
    m_projectsUnavailable = false;
    m_pendingCooperationCount.reset();
    m_customerTypesAvailable = true;
    m_errorMessage.reset();
    m_isLoginPresented = false;
    m_source = SessionSource::Guest;
    setAccount(std::nullopt);
    endFoldUpdate();

    cancelJob(m_midnightWatch);
    cancelJob(m_collabWatch);
    m_collabStamp.reset();
    m_collabArmed = false;
    m_lastCollabPollAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    m_directoryGeneration = 0;
    m_lastRefreshedAt.reset();
    m_taskCursor.reset();
    markChanged();

    m_persistence->forget(token);
}

void SessionStore::setLoggingIn(bool busy)
{
    if (m_isLoggingIn == busy)
        return;
    m_isLoggingIn = busy;
    markChanged();
}

void SessionStore::clearSessionIfCurrent(const std::optional<QString> &token)
{
    // An unauthorized answer speaks for the token that received it only.
    if (token && m_sessionToken == token)
        clearSession();
}

// ---- Refresh, caches, directory and watches (each in a class of its own) ----

bool SessionStore::isRefreshing() const
{
    return m_refresh->isRefreshing();
}

QCoro::Task<void> SessionStore::requestRefresh(bool silent, bool related)
{
    return m_refresh->requestRefresh(silent, related);
}

QCoro::Task<void> SessionStore::reloadTasksFromStart()
{
    return m_refresh->reloadTasksFromStart();
}

bool SessionStore::canApplyRefresh(quint64 revision, bool related)
{
    return m_refresh->canApplyRefresh(revision, related);
}

void SessionStore::applyRefreshAnswers(const TaskSyncResult &sync, const ProjectsReply *reply,
                                       bool incremental)
{
    m_refresh->applyRefreshAnswers(sync, reply, incremental);
}

QList<TodayTask> SessionStore::mergeSyncedTasks(const QList<TodayTask> &current,
                                                const QList<KelvraTaskRecord> &records,
                                                const std::optional<QStringList> &aliveIds,
                                                bool incremental, const Clock &clock)
{
    return SessionRefresh::mergeSyncedTasks(current, records, aliveIds, incremental, clock);
}

TodayTask SessionStore::archiveTaskFromRecord(const KelvraTaskRecord &record) const
{
    return m_refresh->archiveTaskFromRecord(record);
}

QList<TodayTask> SessionStore::foldTasks(const QList<TodayTask> &tasks, bool split) const
{
    return m_caches->foldTasks(tasks, split);
}

void SessionStore::rebuildDerivedCaches()
{
    m_caches->rebuildDerivedCaches();
}

void SessionStore::rebuildHomeCaches()
{
    m_caches->rebuildHomeCaches();
}

void SessionStore::recomputeDayCaches()
{
    m_caches->recomputeDayCaches();
}

QList<AccountProject> SessionStore::mergedHomeProjects() const
{
    return m_caches->mergedHomeProjects();
}

bool SessionStore::isOwnTask(const TodayTask &task) const
{
    return m_caches->isOwnTask(task);
}

bool SessionStore::isProjectProducer(const AccountProject &project) const
{
    return m_caches->isProjectProducer(project);
}

bool SessionStore::isTaskOfProducedProject(const TodayTask &task) const
{
    return m_caches->isTaskOfProducedProject(task);
}

bool SessionStore::isAccountPerson(const std::optional<QString> &id, const QString &name) const
{
    return m_caches->isAccountPerson(id, name);
}

QString SessionStore::directoryCanonicalId(const QString &id) const
{
    return m_caches->directoryCanonicalId(id);
}

QString SessionStore::resolveDirectoryName(const QString &text) const
{
    return m_caches->resolveDirectoryName(text);
}

QList<AccountProject> SessionStore::decorateProjects(const QList<AccountProject> &projects,
                                                     const QList<TodayTask> &openFolded,
                                                     const QList<TodayTask> &allFolded) const
{
    return m_directory->decorateProjects(projects, openFolded, allFolded);
}

QList<AccountProject> SessionStore::decorateProjects(QList<AccountProject> projects,
                                                     const ProjectTaskGroups &groups) const
{
    return m_directory->decorateProjects(std::move(projects), groups);
}

QCoro::Task<void> SessionStore::reloadProjectMetrics(QString token)
{
    return m_directory->reloadProjectMetrics(std::move(token));
}

void SessionStore::applySavedProject(const AccountProject &project)
{
    m_directory->applySavedProject(project);
}

QCoro::Task<bool> SessionStore::reloadDirectory(QString token)
{
    return m_directory->reloadDirectory(std::move(token));
}

void SessionStore::applyDirectoryPeople(const QList<KelvraPerson> &people)
{
    m_directory->applyDirectoryPeople(people);
}

void SessionStore::startWatches()
{
    m_watches->startWatches();
}

qint64 SessionStore::millisecondsUntilMidnightWake(const Clock &clock)
{
    return SessionWatches::millisecondsUntilMidnightWake(clock);
}

QCoro::Task<void> SessionStore::checkCollaborationStamp()
{
    return m_watches->checkCollaborationStamp();
}

QCoro::Task<void> SessionStore::refreshIfActive()
{
    return m_watches->refreshIfActive();
}

QCoro::Task<void> SessionStore::refreshIfActiveAfterStampChange()
{
    return m_watches->refreshIfActiveAfterStampChange();
}

QCoro::Task<void> SessionStore::handleAppActivation()
{
    return m_watches->handleAppActivation();
}

void SessionStore::rollShanghaiDay()
{
    m_watches->rollShanghaiDay();
}

void SessionStore::beginWriteBusy()
{
    m_watches->beginWriteBusy();
}

void SessionStore::endWriteBusy()
{
    m_watches->endWriteBusy();
}

void SessionStore::schedulePullAfterWrite()
{
    m_watches->schedulePullAfterWrite();
}

// ---- Task lookups, archive list and picker people ----

QList<TodayTask> SessionStore::tasksMatchingIds(const QList<TodayTask> &tasks,
                                                const QSet<QString> &ids, QSet<QString> &seen)
{
    QList<TodayTask> matching;
    for (const TodayTask &task : tasks) {
        if ((ids.contains(task.serverId()) || ids.contains(task.id)) && !seen.contains(task.id)) {
            seen.insert(task.id);
            matching << task;
        }
    }
    return matching;
}

std::optional<TodayTask> SessionStore::foldedTask(const QStringList &matchingIds) const
{
    const QSet<QString> ids(matchingIds.cbegin(), matchingIds.cend());
    QSet<QString> seen;
    QList<TodayTask> matching = tasksMatchingIds(m_remoteTasks, ids, seen);
    matching += tasksMatchingIds(archiveTaskList(), ids, seen);
    const QList<TodayTask> folded = foldTasks(matching, false);
    if (folded.isEmpty())
        return std::nullopt;
    return folded.first();
}

QList<TodayTask> SessionStore::boardTasks() const
{
    QList<TodayTask> board;
    for (const TodayTask &task : m_browseableCache) {
        if (!task.isOpen())
            continue;
        if (task.dispatchHold && !task.isInReview())
            continue;
        board << task;
    }
    return board;
}

QList<TodayTask> SessionStore::archiveTaskList() const
{
    const QList<TodayTask> &source = m_archiveRemoteTasks ? *m_archiveRemoteTasks : m_remoteTasks;
    if (m_account && m_account->isSuper)
        return source;
    QList<TodayTask> list;
    if (!m_account)
        return list;
    for (const TodayTask &task : source) {
        if (isOwnTask(task) || isTaskOfProducedProject(task))
            list << task;
    }
    return list;
}

bool SessionStore::archiveTaskOrder(const TodayTask &a, const TodayTask &b)
{
    if (a.completedAt && b.completedAt)
        return *a.completedAt > *b.completedAt;
    if (a.completedAt || b.completedAt)
        return a.completedAt.has_value();
    return a.id > b.id;
}

void SessionStore::appendUniquePeople(const KelvraPerson &person, QSet<QString> &seen,
                                      QList<ProjectPerson> &people)
{
    const QString id = person.id.value_or(QString()).trimmed();
    const QString name = person.name.trimmed();
    if (id.isEmpty() || name.isEmpty() || seen.contains(id))
        return;
    seen.insert(id);
    people << ProjectPerson {name, person.avatarUrl, id, person.avatarColor};
}
