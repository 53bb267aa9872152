#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"
#include "SessionStorePrivate.h"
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
#include "LegalPageRequest.h"
#include "OrganisationOperations.h"
#include "ProjectMembershipIndex.h"
#include "ProjectOperations.h"
#include "ProjectPerson.h"
#include "ProjectsReply.h"
#include "RegistrationConsent.h"
#include "Scheduler.h"
#include "SessionDirectory.h"
#include "SessionPermissions.h"
#include "SessionPersistence.h"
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
#include "TaskReads.h"
#include "TaskStageOperations.h"
#include "TaskSyncResult.h"

#include <QJsonObject>
#include <QPointer>
#include <QSettings>
#include <QTimeZone>

#include <algorithm>

SessionStorePrivate::SessionStorePrivate(SessionStoreEnvironment environment)
    : m_environment(std::move(environment))
    , m_clock(m_environment.clock ? m_environment.clock : &Clock::system())
    , m_scheduler(m_environment.scheduler ? m_environment.scheduler : &Scheduler::system())
    , m_vault(m_environment.tokenVault)
    , m_api(m_environment.baseURL)
    , m_projectOptions(ProjectOptions::defaults())
    , m_lastCollabPollAt(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC))
    , m_permissions(std::make_unique<SessionPermissions>(m_account))
{
    if (m_environment.legalBaseURL.isEmpty())
        m_environment.legalBaseURL = LegalPageRequest::baseURL();
}

SessionStorePrivate::~SessionStorePrivate() = default;

SessionStore::SessionStore(SessionStoreEnvironment environment, SessionSource source,
                           QObject *parent)
    : QObject(parent)
    , d(std::make_unique<SessionStorePrivate>(std::move(environment)))
{
    // The collaborators reach the store through d, so they are made once it is set.
    d->m_context = std::make_unique<StoreContext>(*this);
    d->m_tasks = std::make_unique<TaskOperations>(*d->m_context);
    d->m_taskStages = std::make_unique<TaskStageOperations>(*d->m_context);
    d->m_projects = std::make_unique<ProjectOperations>(*d->m_context);
    d->m_customers = std::make_unique<CustomerOperations>(*d->m_context);
    d->m_archive = std::make_unique<ArchiveOperations>(*d->m_context);
    d->m_finance = std::make_unique<FinanceOperations>(*d->m_context);
    d->m_filmStudies = std::make_unique<FilmStudyOperations>(*d->m_context);
    d->m_persistence = std::make_unique<SessionPersistence>(*d->m_context);
    d->m_signIn = std::make_unique<SignInOperations>(*d->m_context);
    d->m_profile = std::make_unique<AccountOperations>(*d->m_context);
    d->m_organisation = std::make_unique<OrganisationOperations>(*d->m_context);
    d->m_refresh = std::make_unique<SessionRefresh>(*this);
    d->m_caches = std::make_unique<TaskCaches>(*this);
    d->m_directory = std::make_unique<SessionDirectory>(*this);
    d->m_watches = std::make_unique<SessionWatches>(*this);
    d->m_taskReads = std::make_unique<TaskReads>(*this);
    Q_ASSERT(d->m_vault);
    d->m_registrationConsent = new RegistrationConsent(this);
    ChangeBatch batch(this);
    d->m_shanghaiDay = ShanghaiCalendar::dayKey(d->m_clock->now());
    d->m_source = source;
    setAccount(std::nullopt);
    if (source == SessionSource::Guest && d->m_privacyAccepted)
        d->m_persistence->resume();
    rebuildDerivedCaches();
    d->m_changePending = false;
}

SessionStore::~SessionStore()
{
    // Work that outlives a sign-out (the logout call) ends with the store.
    d->m_lifetime.cancel();
    for (auto *job : {&d->m_refreshInFlight, &d->m_pullAfterWriteTask, &d->m_midnightWatch,
                      &d->m_collabWatch, &d->m_writeBusyReveal})
        cancelJob(*job);
}

void SessionStore::markChanged()
{
    d->m_changePending = true;
    if (d->m_batchDepth == 0) {
        d->m_changePending = false;
        emit changed();
    }
}

void SessionStore::closeBatch()
{
    if (--d->m_batchDepth == 0 && d->m_changePending) {
        d->m_changePending = false;
        emit changed();
    }
}

std::shared_ptr<StoreJob> SessionStore::newJob()
{
    return std::make_shared<StoreJob>(++d->m_lastJobId);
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
    return d->m_environment.hasActiveWindow ? d->m_environment.hasActiveWindow()
                                            : ActiveWindowProbe::appHasActiveWindow();
}

// ---- Published setters and change rules ----

void SessionStore::setPrivacyAccepted(bool accepted)
{
    if (d->m_privacyAccepted == accepted)
        return;
    d->m_privacyAccepted = accepted;
    markChanged();
}

void SessionStore::setLoginPresented(bool presented)
{
    if (d->m_isLoginPresented == presented)
        return;
    d->m_isLoginPresented = presented;
    markChanged();
}

void SessionStore::setErrorMessage(const std::optional<QString> &message)
{
    if (d->m_errorMessage == message)
        return;
    d->m_errorMessage = message;
    markChanged();
}

void SessionStore::setShanghaiDay(const QString &day)
{
    ChangeBatch batch(this);
    d->m_shanghaiDay = day;
    markChanged();
    recomputeDayCaches();
}

void SessionStore::setSessionToken(const std::optional<QString> &token)
{
    const std::optional<QString> previous = d->m_sessionToken;
    d->m_sessionToken = token;
    if (previous == token)
        return;
    ChangeBatch batch(this);
    d->m_receivesRemoteNotifications = false;
    d->m_registrationConsent->invalidate();
    d->m_profile->discardDeletionPlan();
    ++d->m_authenticationGeneration;
    markChanged();
}

void SessionStore::setAccount(const std::optional<KelvraAccount> &account)
{
    ChangeBatch batch(this);
    d->m_account = account;
    markChanged();
    rebuildOrDefer();
}

void SessionStore::setSource(SessionSource source)
{
    if (d->m_source == source)
        return;
    d->m_source = source;
    markChanged();
}

void SessionStore::setRemoteTasks(const QList<TodayTask> &tasks)
{
    d->m_remoteTasks = tasks;
    tasksDidChange();
}

void SessionStore::tasksDidChange()
{
    ChangeBatch batch(this);
    ++d->m_taskCacheRevision;
    markChanged();
    rebuildOrDefer();
}

void SessionStore::setRemoteProjects(const QList<AccountProject> &projects)
{
    ChangeBatch batch(this);
    d->m_remoteProjects = projects;
    markChanged();
    rebuildOrDefer();
}

void SessionStore::setCatalogProjects(const QList<AccountProject> &projects)
{
    ChangeBatch batch(this);
    d->m_catalogProjects = projects;
    markChanged();
    rebuildOrDefer();
}

void SessionStore::rebuildOrDefer()
{
    if (d->m_foldUpdateDepth < 1)
        rebuildDerivedCaches();
    else
        d->m_foldUpdatePending = true;
}

void SessionStore::beginFoldUpdate()
{
    ++d->m_foldUpdateDepth;
}

void SessionStore::endFoldUpdate()
{
    --d->m_foldUpdateDepth;
    if (d->m_foldUpdateDepth == 0 && d->m_foldUpdatePending) {
        d->m_foldUpdatePending = false;
        rebuildDerivedCaches();
    }
}

QUrl SessionStore::serviceBaseURL() const
{
    return d->m_environment.baseURL;
}

bool SessionStore::isSignedIn() const
{
    return d->m_source == SessionSource::Account && d->m_account && !d->m_account->needsOrg
        && !d->m_account->awaitingAllow && !d->m_account->needsPhone;
}

// ---- Saved session, restore and sign-out ----

void SessionStore::applyViewer(const KelvraViewer &viewer)
{
    const QString email = viewer.email.trimmed();
    const QString keptEmail
        = d->m_account && d->m_account->openId == viewer.openId ? d->m_account->email : QString();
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
    if (d->m_account && *d->m_account == account)
        return;
    setAccount(account);
}

void SessionStore::saveStoredSession()
{
    d->m_persistence->save();
}

void SessionStore::clearSession()
{
    ChangeBatch batch(this);
    d->m_registrationConsent->invalidate();
    d->m_profile->discardDeletionPlan();
    const std::optional<QString> token = d->m_sessionToken;
    setSessionToken(std::nullopt);

    cancelJob(d->m_refreshInFlight);
    cancelJob(d->m_pullAfterWriteTask);
    d->m_refreshQueuedSilent.reset();

    beginFoldUpdate();
    d->m_refresh->forgetApplied();
    d->m_remoteTasks.clear();
    tasksDidChange();
    d->m_archiveRemoteTasks.reset();
    d->m_screenNotices.clear();
    setRemoteProjects({});
    d->m_projectOptions = ProjectOptions::defaults();
    setCatalogProjects({});
    d->m_taskProjectChoices.clear();
    d->m_directoryPeople.clear();
    d->m_directoryProfiles.clear();
    d->m_departedIds.clear();
    d->m_departedNames.clear();
    d->m_projectsUnavailable = false;
    d->m_pendingCooperationCount.reset();
    d->m_customerTypesAvailable = true;
    d->m_errorMessage.reset();
    d->m_isLoginPresented = false;
    d->m_source = SessionSource::Guest;
    setAccount(std::nullopt);
    endFoldUpdate();

    cancelJob(d->m_midnightWatch);
    cancelJob(d->m_collabWatch);
    d->m_collabStamp.reset();
    d->m_collabArmed = false;
    d->m_lastCollabPollAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    d->m_directoryGeneration = 0;
    d->m_lastRefreshedAt.reset();
    d->m_taskCursor.reset();
    markChanged();

    d->m_persistence->forget(token);
}

void SessionStore::setLoggingIn(bool busy)
{
    if (d->m_isLoggingIn == busy)
        return;
    d->m_isLoggingIn = busy;
    markChanged();
}

void SessionStore::clearSessionIfCurrent(const std::optional<QString> &token)
{
    // An unauthorized answer speaks for the token that received it only.
    if (token && d->m_sessionToken == token)
        clearSession();
}

// ---- Refresh, caches, directory and watches (each in a class of its own) ----

bool SessionStore::isRefreshing() const
{
    return d->m_refresh->isRefreshing();
}

QCoro::Task<void> SessionStore::requestRefresh(bool silent, bool related)
{
    return d->m_refresh->requestRefresh(silent, related);
}

QCoro::Task<void> SessionStore::requestFullRefresh()
{
    d->m_taskCursor.reset();
    return requestRefresh(true, true);
}

QCoro::Task<void> SessionStore::reloadTasksFromStart()
{
    return d->m_refresh->reloadTasksFromStart();
}

bool SessionStore::canApplyRefresh(quint64 revision, bool related)
{
    return d->m_refresh->canApplyRefresh(revision, related);
}

void SessionStore::applyRefreshAnswers(TaskSyncResult sync, const ProjectsReply *reply,
                                       bool incremental)
{
    d->m_refresh->applyRefreshAnswers(std::move(sync), reply, incremental);
}

SessionRefresh &SessionStore::refreshSteps()
{
    return *d->m_refresh;
}

TodayTask SessionStore::archiveTaskFromRecord(const KelvraTaskRecord &record) const
{
    return d->m_refresh->archiveTaskFromRecord(record);
}

QList<TodayTask> SessionStore::foldTasks(const QList<TodayTask> &tasks, bool split) const
{
    return d->m_caches->foldTasks(tasks, split);
}

void SessionStore::rebuildDerivedCaches()
{
    d->m_caches->rebuildDerivedCaches();
}

void SessionStore::rebuildHomeCaches()
{
    d->m_caches->rebuildHomeCaches();
}

void SessionStore::recomputeDayCaches()
{
    d->m_caches->recomputeDayCaches();
}

QList<AccountProject> SessionStore::mergedHomeProjects() const
{
    return d->m_caches->mergedHomeProjects();
}

bool SessionStore::isOwnTask(const TodayTask &task) const
{
    return d->m_caches->isOwnTask(task);
}

bool SessionStore::isProjectProducer(const AccountProject &project) const
{
    return d->m_caches->isProjectProducer(project);
}

bool SessionStore::isTaskOfProducedProject(const TodayTask &task) const
{
    return d->m_caches->isTaskOfProducedProject(task);
}

bool SessionStore::isAccountPerson(const std::optional<QString> &id, const QString &name) const
{
    return d->m_caches->isAccountPerson(id, name);
}

QString SessionStore::directoryCanonicalId(const QString &id) const
{
    return d->m_caches->directoryCanonicalId(id);
}

QString SessionStore::resolveDirectoryName(const QString &text) const
{
    return d->m_caches->resolveDirectoryName(text);
}

QList<AccountProject> SessionStore::decorateProjects(const QList<AccountProject> &projects,
                                                     const QList<TodayTask> &openFolded,
                                                     const QList<TodayTask> &allFolded) const
{
    return d->m_directory->decorateProjects(projects, openFolded, allFolded);
}

QList<AccountProject> SessionStore::decorateProjects(QList<AccountProject> projects,
                                                     const ProjectTaskGroups &groups) const
{
    return d->m_directory->decorateProjects(std::move(projects), groups);
}

QCoro::Task<void> SessionStore::reloadProjectMetrics(QString token)
{
    return d->m_directory->reloadProjectMetrics(std::move(token));
}

void SessionStore::applySavedProject(const AccountProject &project)
{
    d->m_directory->applySavedProject(project);
}

QCoro::Task<bool> SessionStore::reloadDirectory(QString token)
{
    return d->m_directory->reloadDirectory(std::move(token));
}

void SessionStore::applyDirectoryPeople(const QList<KelvraPerson> &people)
{
    d->m_directory->applyDirectoryPeople(people);
}

qint64 SessionStore::millisecondsUntilMidnightWake(const Clock &clock)
{
    return SessionWatches::millisecondsUntilMidnightWake(clock);
}

QCoro::Task<void> SessionStore::refreshIfActive()
{
    return d->m_watches->refreshIfActive();
}

QCoro::Task<void> SessionStore::refreshIfActiveAfterStampChange()
{
    return d->m_watches->refreshIfActiveAfterStampChange();
}

void SessionStore::rollShanghaiDay()
{
    d->m_watches->rollShanghaiDay();
}

void SessionStore::beginWriteBusy()
{
    d->m_watches->beginWriteBusy();
}

void SessionStore::endWriteBusy()
{
    d->m_watches->endWriteBusy();
}

void SessionStore::schedulePullAfterWrite()
{
    d->m_watches->schedulePullAfterWrite();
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
