#include "SessionStore.h"
#include "SessionStoreChangeBatch.h"
#include "StoreContext.h"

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
#include "ProjectMembershipIndex.h"
#include "ProjectOperations.h"
#include "ProjectPerson.h"
#include "ProjectsReply.h"
#include "RegistrationConsent.h"
#include "Scheduler.h"
#include "SessionTokenVault.h"
#include "ShanghaiCalendar.h"
#include "StaffPermissions.h"
#include "StoreJob.h"
#include "StoredSession.h"
#include "TaskCancelled.h"
#include "TaskFolder.h"
#include "TaskOperations.h"
#include "TaskProjectLinking.h"
#include "TaskStageOperations.h"
#include "TaskSyncResult.h"

#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QSettings>
#include <QTimeZone>

#include <algorithm>
#include <map>

namespace {

const QString endedStatuses[]
    = {QStringLiteral("已结束"), QStringLiteral("结束"), QStringLiteral("已终止")};

bool isEndedProject(const AccountProject &project)
{
    return std::find(std::begin(endedStatuses), std::end(endedStatuses), project.cooperationStatus)
        != std::end(endedStatuses);
}

bool isWaitingForCooperation(const AccountProject &project)
{
    return project.cooperationStatus.contains(QStringLiteral("待合作"))
        || project.cooperationStatus == QStringLiteral("待启动");
}

bool isOpen(const TodayTask &task)
{
    return !task.isCompleted() && !task.terminated;
}

// Calls `visit` with each work item of each task.
template<typename Visit> void forEachWorkItem(const QList<TodayTask> &tasks, Visit visit)
{
    for (const TodayTask &task : tasks)
        task.forEachWorkItem(visit);
}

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
    discardDeletionPlan();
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

bool SessionStore::isSignedIn() const
{
    return m_source == SessionSource::Account && m_account && !m_account->needsOrg
        && !m_account->awaitingAllow && !m_account->needsPhone;
}

QCoro::Task<void> SessionStore::registerPushDevice(std::optional<QString> deviceToken,
                                                   std::optional<QString> environment,
                                                   bool notificationsEnabled)
{
    if (!isSignedIn() || !m_sessionToken || !notificationsEnabled || !deviceToken || !environment) {
        if (m_receivesRemoteNotifications) {
            m_receivesRemoteNotifications = false;
            markChanged();
        }
        co_return;
    }
    QPointer<SessionStore> self(this);
    const quint64 generation = m_authenticationGeneration;
    bool registered = false;
    try {
        registered = co_await m_api.registerPushDevice(*m_sessionToken, *deviceToken, *environment);
    } catch (...) {
        co_return;
    }
    if (!self || m_authenticationGeneration != generation)
        co_return;
    if (m_receivesRemoteNotifications != registered) {
        m_receivesRemoteNotifications = registered;
        markChanged();
    }
}

// ---- Saved session, restore and sign-out ----

void SessionStore::resumeStoredSession()
{
    if (!m_privacyAccepted || m_sessionToken || m_source != SessionSource::Guest)
        return;
    restoreStoredSession();
    if (!m_sessionToken)
        return;
    startDetached(confirmRestoredSession(*m_sessionToken, m_authenticationGeneration));
}

void SessionStore::restoreStoredSession()
{
    QSettings settings;
    const std::optional<StoredSession::Entry> entry = StoredSession::readEntry(settings);
    if (!entry)
        return;
    if (entry->value(QStringLiteral("openId")).isEmpty()
        || entry->value(QStringLiteral("name")).isEmpty())
        return;
    // A session saved with another service stays saved for it and is not touched here.
    if (!StoredSession::isFor(*entry, m_environment.baseURL))
        return;
    // The token comes from the keychain only; the entry never carries one.
    const std::optional<QString> token = m_environment.startupToken;
    if (!token || token->isEmpty())
        return;
    ChangeBatch batch(this);
    setSessionToken(token);
    setSource(SessionSource::Account);
    setAccount(StoredSession::restoredAccount(*entry));
    if (const std::optional<qint64> cursor = StoredSession::restoredCursor(*entry))
        m_taskCursor = cursor;
}

QCoro::Task<void> SessionStore::confirmRestoredSession(QString token, quint64 generation)
{
    QPointer<SessionStore> self(this);
    std::optional<KelvraViewer> viewer;
    std::exception_ptr failure;
    try {
        viewer = co_await m_api.fetchViewer(token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || m_sessionToken != token || m_authenticationGeneration != generation)
        co_return;
    if (viewer) {
        if (!m_privacyAccepted)
            co_return;
        {
            ChangeBatch batch(this);
            applyViewer(*viewer);
            saveStoredSession();
        }
        if (isSignedIn())
            co_await reloadTasksFromStart();
        co_return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const KelvraAPIError &error) {
        if (error.kind() == KelvraAPIError::Kind::Unauthorized) {
            clearSession();
            co_return;
        }
    } catch (...) { }
    setErrorMessage(QStringLiteral("请联网后重试"));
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

void SessionStore::startKeychainWork(std::function<QCoro::Task<void>()> work)
{
    // Keychain calls run one after another, so a removal never overtakes an earlier write.
    auto previous = m_keychainWork;
    auto job = newJob();
    m_keychainWork = job;
    auto run = [](std::shared_ptr<StoreJob> previous, std::shared_ptr<StoreJob> job,
                  std::function<QCoro::Task<void>()> work) -> QCoro::Task<void> {
        if (previous)
            co_await previous->join();
        try {
            co_await work();
        } catch (...) { }
        job->finish();
    };
    run(previous, job, std::move(work));
}

namespace {

QCoro::Task<void> writeVaultToken(SessionTokenVault *vault, QString token,
                                  QPointer<SessionStore> store, std::function<void()> onFailure)
{
    const bool written = co_await vault->writeToken(std::move(token));
    if (!written && store)
        onFailure();
}

QCoro::Task<void> removeVaultToken(SessionTokenVault *vault)
{
    co_await vault->removeToken();
}

} // namespace

void SessionStore::saveStoredSession()
{
    if (!m_sessionToken || !m_account)
        return;
    // Every refresh saves; what is already saved is not written again.
    const StoredSession::Entry entry
        = StoredSession::entryFor(*m_account, m_taskCursor, m_environment.baseURL);
    if (m_savedEntry != entry) {
        QSettings settings;
        StoredSession::writeEntry(settings, entry);
        m_savedEntry = entry;
    }
    const QString token = *m_sessionToken;
    if (m_savedToken == token)
        return;
    m_savedToken = token;
    SessionTokenVault *vault = m_vault;
    QPointer<SessionStore> self(this);
    // A write that fails is tried again at the next save.
    const auto forget = [self, token] {
        if (self->m_savedToken == token)
            self->m_savedToken.reset();
    };
    startKeychainWork(
        [vault, token, self, forget] { return writeVaultToken(vault, token, self, forget); });
}

QCoro::Task<void> SessionStore::settleKeychain()
{
    if (auto job = m_keychainWork)
        co_await job->join();
}

void SessionStore::clearSession()
{
    ChangeBatch batch(this);
    m_registrationConsent->invalidate();
    discardDeletionPlan();
    const std::optional<QString> token = m_sessionToken;
    setSessionToken(std::nullopt);

    cancelJob(m_refreshInFlight);
    cancelJob(m_pullAfterWriteTask);
    m_refreshQueuedSilent.reset();

    beginFoldUpdate();
    m_appliedRefresh.reset();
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

    QSettings settings;
    StoredSession::removeEntry(settings);
    m_savedEntry.reset();
    m_savedToken.reset();
    SessionTokenVault *vault = m_vault;
    startKeychainWork([vault] { return removeVaultToken(vault); });

    if (token)
        startDetached(logout(m_api, *token, m_lifetime.token()));
}

QCoro::Task<void> SessionStore::logout(KelvraAPI api, QString token, CancelToken lifetime)
{
    co_await api.logout(token, lifetime);
}

QCoro::Task<void> SessionStore::reloadTasksFromStart()
{
    if (!isSignedIn())
        co_return;
    QPointer<SessionStore> self(this);
    m_taskCursor.reset();
    co_await requestRefresh(false, false);
    if (!self || m_source != SessionSource::Account || m_lastRefreshedAt)
        co_return;
    co_await cancellableSleep(*m_scheduler, reloadRetryMilliseconds, {});
    if (!self)
        co_return;
    co_await requestRefresh(false, false);
}

// ---- Refresh pipeline ----

bool SessionStore::isRefreshing() const
{
    return m_refreshInFlight != nullptr;
}

namespace {

QCoro::Task<void> runRefreshJobBody(QPointer<SessionStore> self, std::shared_ptr<StoreJob> job,
                                    std::function<QCoro::Task<void>()> body)
{
    const DetachedWork::Guard running;
    try {
        if (self)
            co_await body();
    } catch (...) { }
    job->finish();
}

} // namespace

QCoro::Task<void> SessionStore::requestRefresh(bool silent, bool related)
{
    QPointer<SessionStore> self(this);
    if (m_refreshInFlight) {
        m_refreshQueuedSilent = m_refreshQueuedSilent ? (silent && *m_refreshQueuedSilent) : silent;
        m_refreshQueuedRelated = related || m_refreshQueuedRelated;
        auto running = m_refreshInFlight;
        co_await running->join();
        co_return;
    }
    bool currentSilent = silent;
    bool currentRelated = related;
    m_refreshQueuedSilent.reset();
    m_refreshQueuedRelated = false;
    for (;;) {
        auto job = newJob();
        m_refreshInFlight = job;
        runRefreshJob(job, currentSilent, currentRelated);
        co_await job->join();
        if (!self)
            co_return;
        if (m_refreshInFlight == job)
            m_refreshInFlight.reset();
        if (!m_refreshQueuedSilent)
            co_return;
        currentSilent = *m_refreshQueuedSilent;
        currentRelated = m_refreshQueuedRelated;
        m_refreshQueuedSilent.reset();
        m_refreshQueuedRelated = false;
    }
}

void SessionStore::runRefreshJob(std::shared_ptr<StoreJob> job, bool silent, bool related)
{
    QPointer<SessionStore> self(this);
    const CancelToken token = job->token();
    runRefreshJobBody(self, job, [self, silent, related, token] {
        return self->refreshTasks(silent, related, token);
    });
}

bool SessionStore::canApplyRefresh(quint64 revision, bool related)
{
    if (m_taskCacheRevision == revision && m_writeBusyCount == 0)
        return true;
    if (!m_refreshQueuedSilent)
        m_refreshQueuedSilent = true;
    m_refreshQueuedRelated = related || m_refreshQueuedRelated;
    return false;
}

QCoro::Task<void> SessionStore::refreshTasks(bool silent, bool related, CancelToken cancel)
{
    QPointer<SessionStore> self(this);
    if (m_source != SessionSource::Account || !m_sessionToken || m_writeBusyCount != 0)
        co_return;
    const QString token = *m_sessionToken;
    const quint64 generation = m_authenticationGeneration;
    const auto stillCurrent = [&] {
        return self && !cancel.isCancelled() && m_source == SessionSource::Account
            && m_sessionToken == token && m_authenticationGeneration == generation;
    };

    std::optional<KelvraViewer> viewer;
    try {
        viewer = co_await m_api.fetchViewer(token, cancel);
    } catch (const TaskCancelled &) {
        co_return;
    } catch (...) {
        // The run goes on with the account it has.
    }
    if (!stillCurrent())
        co_return;
    if (viewer) {
        ChangeBatch batch(this);
        applyViewer(*viewer);
        saveStoredSession();
    }
    if (!isSignedIn())
        co_return;

    if (!silent && !m_isLoadingTasks) {
        m_isLoadingTasks = true;
        markChanged();
    }
    const auto endLoading = [&] {
        if (self && !silent && m_isLoadingTasks) {
            m_isLoadingTasks = false;
            markChanged();
        }
    };

    const quint64 revision = m_taskCacheRevision;
    const std::optional<qint64> cursor = m_remoteTasks.isEmpty() ? std::nullopt : m_taskCursor;
    const bool incremental = cursor.has_value();

    CancelSource projectsCancel;
    QMetaObject::Connection followCancel;
    if (CancelState *notifier = cancel.notifier()) {
        followCancel = connect(notifier, &CancelState::cancelRequested, this,
                               [projectsCancel]() mutable { projectsCancel.cancel(); });
    }
    const auto stopProjects = [&] {
        projectsCancel.cancel();
        QObject::disconnect(followCancel);
    };
    QCoro::Task<ProjectsReply> projectsTask
        = m_api.fetchProjects(token, false, projectsCancel.token());

    TaskSyncResult sync;
    std::exception_ptr syncFailure;
    try {
        sync = co_await m_api.fetchTasks(token, cursor, cancel);
    } catch (...) {
        syncFailure = std::current_exception();
    }
    if (!self)
        co_return;
    if (syncFailure) {
        stopProjects();
        if (stillCurrent()) {
            ChangeBatch batch(this);
            applyRefreshFailure(syncFailure, silent);
            endLoading();
        } else {
            endLoading();
        }
        co_return;
    }
    if (!stillCurrent() || !canApplyRefresh(revision, related)) {
        stopProjects();
        endLoading();
        co_return;
    }

    std::optional<ProjectsReply> reply;
    std::optional<KelvraAPIError> projectsError;
    bool projectsCancelled = false;
    try {
        reply = co_await std::move(projectsTask);
    } catch (const KelvraAPIError &error) {
        projectsError = error;
    } catch (const TaskCancelled &) {
        projectsCancelled = true;
    } catch (...) {
        projectsError = KelvraAPIError::unavailable(KelvraAPIError::defaultMessage());
    }
    if (!self)
        co_return;
    QObject::disconnect(followCancel);
    if (projectsCancelled || !stillCurrent()) {
        endLoading();
        co_return;
    }

    {
        ChangeBatch batch(this);
        if (reply) {
            if (!canApplyRefresh(revision, related)) {
                endLoading();
                co_return;
            }
        } else if (projectsError->kind() == KelvraAPIError::Kind::Unauthorized) {
            applyRefreshFailure(std::make_exception_ptr(*projectsError), silent);
            endLoading();
            co_return;
        } else {
            applyProjectsFailure(*projectsError);
        }
        if (!stillCurrent() || !canApplyRefresh(revision, related)) {
            endLoading();
            co_return;
        }
        // The task list has not changed since the sync (the revision above says so).
        applyRefreshAnswers(sync, reply ? &*reply : nullptr, incremental);
    }
    if (related && !m_projectsUnavailable)
        startDetached(reloadProjectMetrics(token));
    endLoading();
}

bool SessionStore::AppliedRefresh::matches(const SessionStore &store, const ProjectsReply &answer,
                                           const std::optional<QStringList> &alive,
                                           const QString &today, const QString &interface) const
{
    // Lists kept from the last run compare in constant time while nobody replaced them.
    return taskRevision == store.m_taskCacheRevision && day == today
        && language == interface && aliveIds == alive && reply == answer
        && account == store.m_account && remoteProjects == store.m_remoteProjects
        && catalogProjects == store.m_catalogProjects
        && projectChoices == store.m_taskProjectChoices
        && directoryProfiles == store.m_directoryProfiles
        && directoryPeople == store.m_directoryPeople && departedIds == store.m_departedIds
        && departedNames == store.m_departedNames && projectOptions == store.m_projectOptions
        && projectsUnavailable == store.m_projectsUnavailable
        && customerTypesAvailable == store.m_customerTypesAvailable
        && pendingCooperationCount == store.m_pendingCooperationCount;
}

void SessionStore::applyRefreshAnswers(const TaskSyncResult &sync, const ProjectsReply *reply,
                                       bool incremental)
{
    ChangeBatch batch(this);
    // The project lists and the task list of one run rebuild the derived caches once; nothing
    // below waits.
    beginFoldUpdate();
    const QString today = ShanghaiCalendar::dayKey(m_clock->now());
    // Folded notes read in the interface language.
    const QString language = currentAppLocale().name();
    // An incremental run that brings no task, lists the same live tasks and the same projects
    // as the last run, with nothing else changed since, would rebuild exactly what is there.
    const bool unchanged = reply && incremental && sync.tasks.isEmpty() && m_appliedRefresh
        && m_appliedRefresh->matches(*this, *reply, sync.aliveIds, today, language);
    if (!unchanged) {
        QList<TodayTask> merged
            = mergeSyncedTasks(m_remoteTasks, sync.tasks, sync.aliveIds, incremental, *m_clock);
        if (reply)
            applyProjectsReply(*reply, merged);
        const KelvraAccount *account = m_account ? &*m_account : nullptr;
        for (TodayTask &task : merged)
            task.applyAccountAvatar(account);
        setRemoteTasks(merged);
    }
    if (sync.archive) {
        QList<TodayTask> archive;
        archive.reserve(sync.archive->size());
        for (const KelvraTaskRecord &record : std::as_const(*sync.archive))
            archive << archiveTaskFromRecord(record);
        m_archiveRemoteTasks = archive;
    }
    if (m_screenNotices != sync.screenNotices) {
        m_screenNotices = sync.screenNotices;
        markChanged();
    }
    if (!unchanged && !m_directoryProfiles.isEmpty())
        applyDirectoryPeople(m_directoryProfiles);
    m_errorMessage.reset();
    m_lastRefreshedAt = m_clock->now();
    if (sync.cursor && *sync.cursor > 0)
        m_taskCursor = sync.cursor;
    saveStoredSession();
    rollShanghaiDay();
    markChanged();
    endFoldUpdate();
    if (unchanged)
        return;
    if (reply) {
        m_appliedRefresh = AppliedRefresh {m_taskCacheRevision,
                                           ShanghaiCalendar::dayKey(m_clock->now()),
                                           language,
                                           sync.aliveIds,
                                           *reply,
                                           m_account,
                                           m_remoteProjects,
                                           m_catalogProjects,
                                           m_taskProjectChoices,
                                           m_directoryProfiles,
                                           m_directoryPeople,
                                           m_departedIds,
                                           m_departedNames,
                                           m_projectOptions,
                                           m_projectsUnavailable,
                                           m_customerTypesAvailable,
                                           m_pendingCooperationCount};
    } else {
        m_appliedRefresh.reset();
    }
}

void SessionStore::applyRefreshFailure(const std::exception_ptr &failure, bool silent)
{
    try {
        std::rethrow_exception(failure);
    } catch (const TaskCancelled &) {
    } catch (const KelvraAPIError &error) {
        if (error.kind() == KelvraAPIError::Kind::Unauthorized) {
            clearSession();
            if (!silent)
                setErrorMessage(QStringLiteral("请先登录"));
        } else if (!silent) {
            const QString text = error.errorDescription();
            setErrorMessage(text.isEmpty() ? QStringLiteral("任务没有刷新成功") : text);
        }
    } catch (...) {
        if (!silent)
            setErrorMessage(QStringLiteral("任务没有刷新成功"));
    }
}

void SessionStore::applyProjectsReply(const ProjectsReply &reply, QList<TodayTask> &merged)
{
    m_projectsUnavailable = reply.unavailable;
    if (reply.projectOptions && reply.projectOptions->revision >= m_projectOptions.revision)
        m_projectOptions = *reply.projectOptions;
    m_customerTypesAvailable = reply.customerTypesAvailable;
    m_pendingCooperationCount = reply.unavailable ? std::nullopt : reply.pendingCooperationCount;
    markChanged();

    const auto projectsOf = [](const QList<KelvraProjectRecord> &records) {
        QList<AccountProject> projects;
        projects.reserve(records.size());
        for (const KelvraProjectRecord &record : records)
            projects << AccountProject::fromRecord(record);
        return projects;
    };
    QList<AccountProject> items = projectsOf(reply.items);
    // The catalogue and the choices mostly repeat records of the items: a repeated record takes
    // the item's project here and its decoration below.
    QHash<QString, qsizetype> itemPositions;
    itemPositions.reserve(reply.items.size());
    for (qsizetype i = 0; i < reply.items.size(); ++i) {
        if (!itemPositions.contains(reply.items.at(i).id))
            itemPositions.insert(reply.items.at(i).id, i);
    }
    // The position of the item each record repeats, or -1 for a record of its own.
    const auto repeatedItems = [&](const QList<KelvraProjectRecord> &records) {
        QList<qsizetype> positions;
        positions.reserve(records.size());
        for (const KelvraProjectRecord &record : records) {
            const auto found = itemPositions.constFind(record.id);
            positions << (found != itemPositions.cend() && reply.items.at(*found) == record ? *found
                                                                                            : -1);
        }
        return positions;
    };
    // A reply without a catalogue shares the items' list as its catalogue.
    const bool catalogIsItems = reply.catalog.constData() == reply.items.constData()
        && reply.catalog.size() == reply.items.size();
    const QList<qsizetype> catalogRepeats
        = catalogIsItems ? QList<qsizetype>() : repeatedItems(reply.catalog);
    const QList<qsizetype> choiceRepeats = repeatedItems(reply.choices);
    QList<AccountProject> catalog;
    if (!catalogIsItems) {
        catalog.reserve(reply.catalog.size());
        for (qsizetype i = 0; i < reply.catalog.size(); ++i) {
            const qsizetype item = catalogRepeats.at(i);
            catalog << (item >= 0 ? items.at(item)
                                  : AccountProject::fromRecord(reply.catalog.at(i)));
        }
    }

    if (!reply.unavailable)
        merged = tasksLinkedToProjects(std::move(merged),
                                       catalogIsItems || catalog.isEmpty() ? items : catalog);
    if (reply.unavailable) {
        setRemoteProjects({});
        setCatalogProjects({});
        m_taskProjectChoices.clear();
        return;
    }
    // The projects read the tasks as their unsplit fold groups them; the rows themselves are
    // not needed.
    const ProjectTaskGroups groups(merged, TaskFolder::memberOrder(merged, false));
    // The undecorated items are not needed any more: they are decorated in place.
    const QList<AccountProject> decoratedItems = decorateProjects(std::move(items), groups);
    setRemoteProjects(decoratedItems);
    if (catalogIsItems) {
        setCatalogProjects(decoratedItems);
    } else {
        QList<AccountProject> decoratedCatalog;
        decoratedCatalog.reserve(catalog.size());
        for (qsizetype i = 0; i < catalog.size(); ++i) {
            const qsizetype item = catalogRepeats.at(i);
            decoratedCatalog << (item >= 0
                                     ? decoratedItems.at(item)
                                     : decorateProjects({catalog.at(i)}, groups).constFirst());
        }
        setCatalogProjects(decoratedCatalog);
    }
    QList<AccountProject> offered;
    for (qsizetype i = 0; i < reply.choices.size(); ++i) {
        const qsizetype item = choiceRepeats.at(i);
        AccountProject project = item >= 0
            ? decoratedItems.at(item)
            : decorateProjects({AccountProject::fromRecord(reply.choices.at(i))}, groups)
                  .constFirst();
        if (!isEndedProject(project))
            offered << std::move(project);
    }
    m_taskProjectChoices = std::move(offered);
}

void SessionStore::applyProjectsFailure(const KelvraAPIError &error)
{
    if (error.kind() == KelvraAPIError::Kind::Forbidden) {
        m_projectsUnavailable = true;
        setRemoteProjects({});
        setCatalogProjects({});
        m_taskProjectChoices.clear();
        m_pendingCooperationCount.reset();
        m_customerTypesAvailable = false;
    } else if (m_remoteProjects.isEmpty() && m_catalogProjects.isEmpty()) {
        m_projectsUnavailable = true;
        m_pendingCooperationCount.reset();
        m_customerTypesAvailable = false;
    }
    markChanged();
}

QList<TodayTask> SessionStore::mergeSyncedTasks(const QList<TodayTask> &current,
                                                const QList<KelvraTaskRecord> &records,
                                                const std::optional<QStringList> &aliveIds,
                                                bool incremental, const Clock &clock)
{
    // Positions in `current` (the last copy of an id wins) and the values built from records,
    // so that unchanged tasks are copied once, into the result.
    QHash<QString, qsizetype> position;
    position.reserve(current.size());
    for (qsizetype i = 0; i < current.size(); ++i)
        position.insert(current.at(i).id, i);
    const auto currentCopy = [&](const QString &id) -> const TodayTask * {
        const auto found = position.constFind(id);
        return found == position.cend() ? nullptr : &current.at(*found);
    };
    const std::optional<QSet<QString>> alive = aliveIds
        ? std::optional<QSet<QString>>(QSet<QString>(aliveIds->cbegin(), aliveIds->cend()))
        : std::nullopt;

    QList<TodayTask> result;
    if (incremental) {
        QHash<QString, TodayTask> fresh;
        fresh.reserve(records.size());
        QStringList order;
        QSet<QString> seen;
        order.reserve(current.size() + records.size());
        for (const TodayTask &task : current) {
            if (!seen.contains(task.id)) {
                seen.insert(task.id);
                order << task.id;
            }
        }
        for (const KelvraTaskRecord &record : records) {
            const auto earlier = fresh.constFind(record.id);
            const TodayTask *previous
                = earlier == fresh.cend() ? currentCopy(record.id) : &*earlier;
            TodayTask next = TodayTask::fromRecord(record, previous, clock);
            fresh.insert(record.id, std::move(next));
            if (!seen.contains(record.id)) {
                seen.insert(record.id);
                order << record.id;
            }
        }
        result.reserve(order.size());
        for (const QString &id : std::as_const(order)) {
            if (alive && !alive->contains(id))
                continue;
            const auto built = fresh.constFind(id);
            if (built != fresh.cend())
                result << *built;
            else if (const TodayTask *kept = currentCopy(id))
                result << *kept;
        }
        return result;
    }
    result.reserve(records.size());
    for (const KelvraTaskRecord &record : records) {
        if (alive && !alive->contains(record.id))
            continue;
        // Built in place: a task is too large to move around for nothing.
        TodayTask::fillFromRecord(result.emplaceBack(), record, currentCopy(record.id), clock);
    }
    return result;
}

TodayTask SessionStore::archiveTaskFromRecord(const KelvraTaskRecord &record) const
{
    return TodayTask::fromRecord(record, nullptr, *m_clock)
        .applyingAccountAvatar(m_account ? &*m_account : nullptr);
}

// ---- Folding and home caches ----

QList<TodayTask> SessionStore::foldTasks(const QList<TodayTask> &tasks, bool split) const
{
    // The interface language is read once for the whole fold.
    return TaskFolder(tasks, split, *m_clock, currentAppLocale()).all();
}

bool SessionStore::isOwnTask(const TodayTask &task) const
{
    const KelvraAccount *account = m_account ? &*m_account : nullptr;
    return task.isAssignedTo(account) || task.awaitsReviewBy(account);
}

void SessionStore::rebuildDerivedCaches()
{
    m_remoteById.clear();
    m_remoteById.add(m_remoteTasks);
    // One folder for the whole list and the own and browseable subsets of it.
    const TaskFolder folder(m_remoteTasks, true, *m_clock, currentAppLocale());
    m_foldedTasks = folder.all();
    m_foldedById.clear();
    if (m_source != SessionSource::Account) {
        m_ownTasksCache.clear();
        m_browseableCache.clear();
        m_homeProjectsCache.clear();
        m_todayTasksCache.clear();
        m_homeTodoCountCache.clear();
        m_foldedById.add(m_foldedTasks);
        return;
    }
    QList<qsizetype> own;
    QSet<QString> ownIds;
    for (qsizetype i = 0; i < m_remoteTasks.size(); ++i) {
        const TodayTask &task = m_remoteTasks.at(i);
        if (isOwnTask(task)) {
            own << i;
            ownIds.insert(task.id);
        }
    }
    m_ownTasksCache = folder.subset(own);
    if (m_account && m_account->isSuper) {
        m_browseableCache = m_foldedTasks;
    } else {
        QList<qsizetype> browseable;
        for (qsizetype i = 0; i < m_remoteTasks.size(); ++i) {
            const TodayTask &task = m_remoteTasks.at(i);
            if (ownIds.contains(task.id) || isTaskOfProducedProject(task))
                browseable << i;
        }
        m_browseableCache = folder.subset(browseable);
    }
    m_foldedById.add(m_foldedTasks);
    if (!m_account || !m_account->isSuper)
        m_foldedById.add(m_ownTasksCache);
    rebuildHomeCaches();
}

void SessionStore::rebuildHomeCaches()
{
    QList<AccountProject> projects = mergedHomeProjects();
    QList<AccountProject> ended;
    for (const AccountProject &project : projects) {
        if (isEndedProject(project))
            ended << project;
    }
    QList<const TodayTask *> mine;
    forEachWorkItem(m_remoteTasks, [&](const TodayTask &item) {
        QStringList ids;
        for (const QString &id : item.assigneeIds) {
            if (!id.trimmed().isEmpty())
                ids << id.trimmed();
        }
        bool isMine = ids.isEmpty()
            ? isAccountPerson(std::nullopt, item.assigneeName)
            : std::any_of(ids.cbegin(), ids.cend(),
                          [this](const QString &id) { return isAccountPerson(id, QString()); });
        if (!isMine && item.isInReview())
            isMine = isAccountPerson(item.taskOwnerId, item.taskOwnerName);
        if (isMine)
            mine << &item;
    });
    const bool isSuper = m_account && m_account->isSuper;
    m_homeProjectsCache.clear();
    for (AccountProject &project : projects) {
        if (isEndedProject(project))
            continue;
        const bool shown = isSuper || isAccountPerson(project.producerId, project.producer)
            || std::any_of(mine.cbegin(), mine.cend(), [&project](const TodayTask *item) {
                               return item->belongsToAccountProject(project);
                           });
        if (shown)
            m_homeProjectsCache << std::move(project);
    }
    QList<TodayTask> active = m_ownTasksCache;
    if (!ended.isEmpty()) {
        QList<const TodayTask *> kept;
        bool droppedAny = false;
        forEachWorkItem(m_ownTasksCache, [&](const TodayTask &item) {
            const bool inEnded
                = std::any_of(ended.cbegin(), ended.cend(), [&item](const AccountProject &project) {
                      return item.belongsToAccountProject(project);
                  });
            if (inEnded)
                droppedAny = true;
            else
                kept << &item;
        });
        // Refolding every work item of the own rows gives those rows again.
        if (droppedAny) {
            QList<TodayTask> items;
            items.reserve(kept.size());
            for (const TodayTask *item : std::as_const(kept))
                items << *item;
            active = foldTasks(items, true);
        }
    }
    const KelvraAccount *account = m_account ? &*m_account : nullptr;
    m_todayTasksCache.clear();
    for (const TodayTask &task : std::as_const(active)) {
        if (!isOpen(task))
            continue;
        if (task.isInReview()) {
            if (task.awaitsReviewBy(account) || task.isAssignedTo(account))
                m_todayTasksCache << task;
        } else if (!task.dispatchHold) {
            m_todayTasksCache << task;
        }
    }
    recomputeDayCaches();
}

QList<AccountProject> SessionStore::mergedHomeProjects() const
{
    QHash<QString, const AccountProject *> remoteById;
    remoteById.reserve(m_remoteProjects.size());
    for (const AccountProject &project : m_remoteProjects)
        remoteById.insert(project.id, &project);
    QSet<QString> seen;
    QList<AccountProject> merged;
    for (const QList<AccountProject> *list : {&m_catalogProjects, &m_remoteProjects}) {
        for (const AccountProject &project : *list) {
            if (seen.contains(project.id))
                continue;
            seen.insert(project.id);
            AccountProject entry = project;
            if (const AccountProject *remote = remoteById.value(project.id)) {
                entry.inheritProducer(remote);
                entry.producerId = remote->producerId;
                entry.producer = remote->producer;
                if (!remote->cooperationStatus.trimmed().isEmpty())
                    entry.cooperationStatus = remote->cooperationStatus;
            }
            entry.cooperationStatus = entry.cooperationStatus.trimmed();
            merged << std::move(entry);
        }
    }
    return merged;
}

bool SessionStore::isProjectProducer(const AccountProject &project) const
{
    if (!m_account)
        return false;
    const QString openId = m_account->openId.trimmed();
    const QString producerId = project.producerId.value_or(QString()).trimmed();
    if (!openId.isEmpty() && !producerId.isEmpty() && openId == producerId)
        return true;
    const QString name = m_account->name.trimmed();
    const QString producer = project.producer.trimmed();
    return !name.isEmpty() && !producer.isEmpty() && name == producer;
}

bool SessionStore::isTaskOfProducedProject(const TodayTask &task) const
{
    for (const QList<AccountProject> *list : {&m_catalogProjects, &m_remoteProjects}) {
        for (const AccountProject &project : *list) {
            if (isProjectProducer(project) && task.belongsToProject(project.id, project.name))
                return true;
        }
    }
    return false;
}

QString SessionStore::directoryCanonicalId(const QString &id) const
{
    for (const KelvraPerson &person : m_directoryProfiles) {
        if (person.id && *person.id == id)
            return id;
        if (person.profileId == id)
            return person.id.value_or(id);
    }
    return id;
}

bool SessionStore::isAccountPerson(const std::optional<QString> &id, const QString &name) const
{
    if (!m_account)
        return false;
    const QString openId = m_account->openId.trimmed();
    if (openId.isEmpty())
        return false;
    const QString trimmedId = id.value_or(QString()).trimmed();
    if (!trimmedId.isEmpty())
        return directoryCanonicalId(trimmedId) == directoryCanonicalId(openId);
    const QString trimmedName = name.trimmed();
    return !trimmedName.isEmpty() && trimmedName == m_account->name.trimmed();
}

QString SessionStore::resolveDirectoryName(const QString &text) const
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? trimmed : directoryCanonicalId(trimmed);
}

void SessionStore::recomputeDayCaches()
{
    QList<TodayTask> items;
    forEachWorkItem(m_todayTasksCache, [&](const TodayTask &item) {
        if (isOpen(item) && (item.isDueByToday(*m_clock) || item.isOverdue(*m_clock)))
            items << item;
    });
    const ProjectMembershipIndex membership(items);
    QHash<QString, qint64> counts;
    for (const AccountProject &project : std::as_const(m_homeProjectsCache))
        counts.insert(project.id, membership.indicesOf(project.id, project.name).size());
    m_homeTodoCountCache = counts;
}

// ---- Projects ----

QList<AccountProject> SessionStore::decorateProjects(const QList<AccountProject> &projects,
                                                     const QList<TodayTask> &openFolded,
                                                     const QList<TodayTask> &allFolded) const
{
    return decorateProjects(projects, ProjectTaskGroups(openFolded, allFolded));
}

QList<AccountProject> SessionStore::decorateProjects(QList<AccountProject> projects,
                                                     const ProjectTaskGroups &groups) const
{
    QSet<QString> employed;
    for (const KelvraPerson &person : m_directoryPeople) {
        const QString id = person.id.value_or(QString()).trimmed();
        if (!id.isEmpty())
            employed.insert(id);
    }
    const KelvraAccount *account = m_account ? &*m_account : nullptr;
    for (AccountProject &project : projects) {
        project.hiddenStaffIds = m_departedIds;
        project.hiddenStaffNames = m_departedNames;
        project.employedStaffIds = employed;
        project.addTaskAssignees(groups.openTasksNamed(project.name),
                                 groups.relatedTasks(project.id, project.name));
        project.applyAccountAvatar(account);
        const QString categoryKey = project.projectCategoryId.value_or(project.level);
        project.level = optionName(
            m_projectOptions.categories,
            [&categoryKey](const QString &id) { return id == categoryKey; }, project.level);
        const QString contractKey = project.contractTypeId.value_or(project.billingType);
        project.billingType = optionName(
            m_projectOptions.contracts,
            [&contractKey](const QString &id) { return id == contractKey; }, project.billingType);
    }
    return projects;
}

QList<AccountProject>
SessionStore::applyDirectoryToProjects(const QList<AccountProject> &projects,
                                       const QHash<QString, KelvraPerson> &index,
                                       const QSet<QString> &employedIds) const
{
    QList<AccountProject> applied;
    applied.reserve(projects.size());
    for (const AccountProject &project : projects) {
        AccountProject filled = DirectoryIndex::fillProject(project, index);
        filled.hiddenStaffIds = m_departedIds;
        filled.hiddenStaffNames = m_departedNames;
        filled.employedStaffIds = employedIds;
        filled.memberAvatars = visibleProjectPeople(filled.memberAvatars, filled);
        applied << filled;
    }
    return applied;
}

QCoro::Task<void> SessionStore::reloadProjectMetrics(QString token)
{
    QPointer<SessionStore> self(this);
    const auto current
        = [&] { return self && m_source == SessionSource::Account && m_sessionToken == token; };
    if (!current())
        co_return;
    ProjectsReply reply;
    try {
        reply = co_await m_api.fetchProjects(token, true);
    } catch (...) {
        co_return;
    }
    if (!current() || reply.unavailable)
        co_return;
    ChangeBatch batch(this);
    if (reply.projectOptions && reply.projectOptions->revision >= m_projectOptions.revision)
        m_projectOptions = *reply.projectOptions;
    if (reply.pendingCooperationCount)
        m_pendingCooperationCount = reply.pendingCooperationCount;
    m_customerTypesAvailable = reply.customerTypesAvailable;
    markChanged();
    QHash<QString, AccountProject> fresh;
    for (const KelvraProjectRecord &record : std::as_const(reply.items)) {
        const AccountProject project = AccountProject::fromRecord(record);
        fresh.insert(project.id, project);
    }
    const auto withMetrics = [&fresh](QList<AccountProject> projects) {
        for (AccountProject &project : projects) {
            const auto hit = fresh.constFind(project.id);
            if (hit != fresh.cend())
                project = project.applyingMetrics(*hit);
        }
        return projects;
    };
    beginFoldUpdate();
    setRemoteProjects(withMetrics(m_remoteProjects));
    setCatalogProjects(withMetrics(m_catalogProjects));
    m_taskProjectChoices = withMetrics(m_taskProjectChoices);
    if (!m_directoryProfiles.isEmpty())
        applyDirectoryPeople(m_directoryProfiles);
    endFoldUpdate();
}

void SessionStore::applySavedProject(const AccountProject &project)
{
    ChangeBatch batch(this);
    const AccountProject saved = project.applyingAccountAvatar(m_account ? &*m_account : nullptr);
    const auto indexOf = [&saved](const QList<AccountProject> &list) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i).id == saved.id)
                return i;
        }
        return qsizetype(-1);
    };
    beginFoldUpdate();
    QList<AccountProject> remote = m_remoteProjects;
    if (const qsizetype i = indexOf(remote); i >= 0)
        remote[i] = saved;
    else
        remote.prepend(saved);
    setRemoteProjects(remote);

    QList<AccountProject> catalog = m_catalogProjects;
    if (const qsizetype i = indexOf(catalog); i >= 0) {
        catalog[i] = catalog.at(i).merging(saved);
        setCatalogProjects(catalog);
    } else if (saved.operationMode == QStringLiteral("self")) {
        catalog.prepend(saved);
        setCatalogProjects(catalog);
    }

    QList<AccountProject> choices = m_taskProjectChoices;
    if (const qsizetype i = indexOf(choices); i >= 0)
        choices[i] = choices.at(i).merging(saved);
    else
        choices.prepend(saved);
    choices.removeIf(isEndedProject);
    m_taskProjectChoices = choices;
    endFoldUpdate();

    m_pendingCooperationCount = std::count_if(m_remoteProjects.cbegin(), m_remoteProjects.cend(),
                                              isWaitingForCooperation);
    m_customerTypesAvailable = true;
    m_projectsUnavailable = false;
    markChanged();
}

// ---- People directory ----

QCoro::Task<bool> SessionStore::reloadDirectory(QString token)
{
    QPointer<SessionStore> self(this);
    const auto current
        = [&] { return self && m_source == SessionSource::Account && m_sessionToken == token; };
    if (!current())
        co_return false;
    std::pair<QList<KelvraPerson>, QList<KelvraPerson>> people;
    try {
        people = co_await m_api.fetchPeople(token);
    } catch (...) {
        co_return false;
    }
    if (!current())
        co_return false;
    ChangeBatch batch(this);
    m_departedIds.clear();
    m_departedNames.clear();
    for (const KelvraPerson &person : std::as_const(people.second)) {
        const QString id = person.id.value_or(QString()).trimmed();
        if (!id.isEmpty())
            m_departedIds.insert(id);
        const QString name = person.name.trimmed();
        if (!name.isEmpty())
            m_departedNames.insert(name);
    }
    applyDirectoryPeople(people.first + people.second);
    co_return true;
}

void SessionStore::applyDirectoryPeople(const QList<KelvraPerson> &people)
{
    const DirectoryIndex::Index index = DirectoryIndex::build(people);
    if (index.isEmpty())
        return;
    ChangeBatch batch(this);
    beginFoldUpdate();
    m_directoryProfiles = people;
    m_directoryPeople.clear();
    for (const KelvraPerson &person : people) {
        if (!m_departedIds.contains(person.id.value_or(QString())))
            m_directoryPeople << person;
    }
    markChanged();
    for (TodayTask &task : m_remoteTasks)
        task = DirectoryIndex::fillTask(task, index);
    tasksDidChange();
    if (m_archiveRemoteTasks) {
        for (TodayTask &task : *m_archiveRemoteTasks)
            task = DirectoryIndex::fillTask(task, index);
    }
    QSet<QString> employed;
    for (const KelvraPerson &person : std::as_const(m_directoryPeople)) {
        if (person.id)
            employed.insert(*person.id);
    }
    setRemoteProjects(applyDirectoryToProjects(m_remoteProjects, index, employed));
    setCatalogProjects(applyDirectoryToProjects(m_catalogProjects, index, employed));
    m_taskProjectChoices = applyDirectoryToProjects(m_taskProjectChoices, index, employed);
    if (m_account) {
        const auto hit = index.constFind(m_account->openId);
        if (hit != index.cend()) {
            KelvraAccount account = *m_account;
            if (!hit->name.isEmpty())
                account.name = hit->name;
            account.avatarUrl = hit->avatarUrl;
            if (!hit->avatarColor.isEmpty())
                account.avatarColor = hit->avatarColor;
            setAccount(account);
            saveStoredSession();
        }
    }
    endFoldUpdate();
}

QCoro::Task<void> SessionStore::refreshIfActiveAfterStampChange()
{
    if (hasActiveWindow())
        co_await requestRefresh(true, false);
}

// ---- Poll, midnight watch and activation ----

namespace {

QCoro::Task<void> runWatchJob(std::shared_ptr<StoreJob> job,
                              std::function<QCoro::Task<void>(CancelToken)> body)
{
    const DetachedWork::Guard running;
    try {
        co_await body(job->token());
    } catch (...) { }
    job->finish();
}

} // namespace

void SessionStore::startWatches()
{
    QPointer<SessionStore> self(this);
    cancelJob(m_midnightWatch);
    m_midnightWatch = newJob();
    runWatchJob(m_midnightWatch,
                [self](CancelToken cancel) { return self->runMidnightWatch(cancel); });
    m_collabArmed = true;
    cancelJob(m_collabWatch);
    m_collabWatch = newJob();
    runWatchJob(m_collabWatch,
                [self](CancelToken cancel) { return self->runCollaborationPoll(cancel); });
}

qint64 SessionStore::millisecondsUntilMidnightWake(const Clock &clock)
{
    const QDateTime now = clock.now();
    const QDateTime next = ShanghaiCalendar::startOfTomorrow(clock);
    const qint64 wait = next.isValid() ? now.msecsTo(next) : qint64(86400) * 1000;
    return std::max<qint64>(wait, 1000) + midnightGraceMilliseconds;
}

QCoro::Task<void> SessionStore::runMidnightWatch(CancelToken cancel)
{
    // Only the scheduler and the clock are touched while the store may be gone.
    QPointer<SessionStore> self(this);
    Scheduler *scheduler = m_scheduler;
    const Clock *clock = m_clock;
    while (!cancel.isCancelled()) {
        co_await cancellableSleep(*scheduler, millisecondsUntilMidnightWake(*clock), cancel);
        if (cancel.isCancelled())
            co_return;
        if (self) {
            const QString day = ShanghaiCalendar::dayKey(clock->now());
            if (day != self->m_shanghaiDay)
                self->setShanghaiDay(day);
        }
        if (self && self->hasActiveWindow())
            co_await self->requestRefresh(true, true);
    }
}

QCoro::Task<void> SessionStore::runCollaborationPoll(CancelToken cancel)
{
    QPointer<SessionStore> self(this);
    Scheduler *scheduler = m_scheduler;
    while (!cancel.isCancelled()) {
        co_await cancellableSleep(*scheduler, pollIntervalMilliseconds, cancel);
        if (cancel.isCancelled())
            co_return;
        if (self)
            co_await self->checkCollaborationStamp();
    }
}

QCoro::Task<void> SessionStore::checkCollaborationStamp()
{
    QPointer<SessionStore> self(this);
    const QDateTime now = m_clock->now();
    if (!hasActiveWindow() || !m_collabArmed || m_collabPullInFlight
        || m_source != SessionSource::Account || m_writeBusyCount != 0
        || m_lastCollabPollAt.msecsTo(now) < pollIntervalMilliseconds || !m_sessionToken)
        co_return;
    const QString token = *m_sessionToken;
    const auto watch = m_collabWatch;
    m_collabPullInFlight = true;
    m_lastCollabPollAt = now;

    std::optional<std::pair<qint64, qint64>> answer;
    try {
        answer = co_await m_api.fetchCollabStamp(token, watch ? watch->token() : CancelToken());
    } catch (...) { }
    if (!self)
        co_return;
    const auto end = [&] { m_collabPullInFlight = false; };
    if (!answer || (watch && watch->isCancelled()) || !hasActiveWindow()
        || m_source != SessionSource::Account || m_sessionToken != token) {
        end();
        co_return;
    }
    const auto [stamp, serverCursor] = *answer;
    if (!m_collabStamp) {
        if (!m_refreshInFlight)
            startDetached(refreshIfActive());
        const bool loaded = co_await reloadDirectory(token);
        if (!self)
            co_return;
        if (loaded && m_sessionToken == token)
            m_collabStamp = stamp;
        end();
        co_return;
    }
    if (stamp == *m_collabStamp) {
        if (m_taskCursor.value_or(0) < serverCursor && !m_refreshInFlight)
            startDetached(refreshIfActive());
        end();
        co_return;
    }
    const bool loaded = co_await reloadDirectory(token);
    if (!self)
        co_return;
    if (loaded && m_sessionToken == token) {
        m_collabStamp = stamp;
        ++m_directoryGeneration;
        markChanged();
    }
    if (!m_refreshInFlight && m_sessionToken == token)
        startDetached(refreshIfActiveAfterStampChange());
    end();
}

QCoro::Task<void> SessionStore::refreshIfActive()
{
    if (hasActiveWindow())
        co_await requestRefresh(true, false);
}

QCoro::Task<void> SessionStore::handleAppActivation()
{
    if (m_source != SessionSource::Account || m_writeBusyCount != 0 || m_refreshInFlight)
        co_return;
    const QDateTime now = m_clock->now();
    const QString day = ShanghaiCalendar::dayKey(now);
    if (day != m_shanghaiDay) {
        setShanghaiDay(day);
    } else if (m_lastRefreshedAt
               && m_lastRefreshedAt->msecsTo(now) < activationRefreshMilliseconds) {
        co_return;
    }
    const bool silent
        = !m_remoteTasks.isEmpty() || !m_remoteProjects.isEmpty() || m_projectsUnavailable;
    co_await requestRefresh(silent, true);
}

void SessionStore::rollShanghaiDay()
{
    const QString day = ShanghaiCalendar::dayKey(m_clock->now());
    if (day != m_shanghaiDay)
        setShanghaiDay(day);
}

// ---- Writes in progress and the pull after a write ----

void SessionStore::beginWriteBusy()
{
    ++m_writeBusyCount;
    if (m_writeBusyReveal)
        return;
    QPointer<SessionStore> self(this);
    m_writeBusyReveal = newJob();
    runWatchJob(m_writeBusyReveal,
                [self](CancelToken cancel) { return self->revealWriteBusy(cancel); });
}

QCoro::Task<void> SessionStore::revealWriteBusy(CancelToken cancel)
{
    QPointer<SessionStore> self(this);
    co_await cancellableSleep(*m_scheduler, writeBusyStepMilliseconds, cancel);
    if (!self || cancel.isCancelled())
        co_return;
    if (m_writeBusyCount > 0 && !m_showsWriteBusy) {
        m_showsWriteBusy = true;
        markChanged();
    }
}

void SessionStore::endWriteBusy()
{
    m_writeBusyCount = std::max<qint64>(0, m_writeBusyCount - 1);
    if (m_writeBusyCount > 0)
        return;
    cancelJob(m_writeBusyReveal);
    if (m_showsWriteBusy) {
        m_showsWriteBusy = false;
        markChanged();
    }
}

void SessionStore::schedulePullAfterWrite()
{
    QPointer<SessionStore> self(this);
    cancelJob(m_pullAfterWriteTask);
    m_pullAfterWriteTask = newJob();
    runWatchJob(m_pullAfterWriteTask,
                [self](CancelToken cancel) { return self->runPullAfterWrite(cancel); });
}

QCoro::Task<void> SessionStore::runPullAfterWrite(CancelToken cancel)
{
    QPointer<SessionStore> self(this);
    Scheduler *scheduler = m_scheduler;
    co_await cancellableSleep(*scheduler, pullAfterWriteMilliseconds, cancel);
    while (self && !cancel.isCancelled() && self->m_writeBusyCount > 0)
        co_await cancellableSleep(*scheduler, writeBusyStepMilliseconds, cancel);
    if (!self || cancel.isCancelled())
        co_return;
    co_await requestRefresh(true, false);
}

// ---- Visible pages and permission checks ----

bool SessionStore::superOr(bool rule) const
{
    return m_account && (m_account->isSuper || rule);
}

namespace {

bool editEntry(const StaffPermissions &permissions, const QString &key)
{
    const auto it = permissions.edit.constFind(key);
    if (it != permissions.edit.cend())
        return *it;
    return StaffPermissions::defaults().edit.value(key, false);
}

bool pageEntry(const StaffPermissions &permissions, const QString &key)
{
    const auto it = permissions.pages.constFind(key);
    if (it != permissions.pages.cend())
        return *it;
    return StaffPermissions::defaults().pages.value(key, false);
}

PermissionModule tabModule(AppTab tab)
{
    switch (tab) {
    case AppTab::Home:
        return PermissionModule::Home;
    case AppTab::Tasks:
        return PermissionModule::Tasks;
    case AppTab::Notice:
        return PermissionModule::Handle;
    case AppTab::Projects:
        return PermissionModule::Projects;
    case AppTab::FilmStudies:
    case AppTab::Profile:
        return PermissionModule::Profile;
    case AppTab::Finance:
        return PermissionModule::Finance;
    }
    return PermissionModule::Home;
}

} // namespace

bool SessionStore::isSuperAdmin() const
{
    return m_account && !m_account->openId.trimmed().isEmpty() && m_account->isSuper;
}

QList<AppTab> SessionStore::allowedTabs() const
{
    QList<AppTab> tabs;
    for (AppTab tab : allAppTabs()) {
        if (allowsTab(tab))
            tabs << tab;
    }
    return tabs;
}

bool SessionStore::allowsTab(AppTab tab) const
{
    return superOr(m_account && m_account->permissions.showsModule(tabModule(tab)));
}

bool SessionStore::canSeeFinance() const
{
    return superOr(m_account && m_account->permissions.finance);
}

bool SessionStore::canSeeProjects() const
{
    return superOr(m_account && m_account->permissions.projects);
}

bool SessionStore::canSeeCustomers() const
{
    return superOr(m_account && m_account->permissions.customers);
}

bool SessionStore::canSeeOrganization() const
{
    return superOr(m_account && m_account->permissions.hr);
}

bool SessionStore::canSeePublishCenter() const
{
    return superOr(m_account && m_account->permissions.publish);
}

bool SessionStore::canSeeArchive() const
{
    return superOr(m_account && pageEntry(m_account->permissions, QStringLiteral("archive")));
}

bool SessionStore::hasOwnLedger() const
{
    return m_account && m_account->ledger == QStringLiteral("own");
}

bool SessionStore::canEditTasks() const
{
    return superOr(m_account && m_account->permissions.canEditTasks());
}

bool SessionStore::canManageTasks() const
{
    return accountPermits([](const StaffPermissions &p) { return p.canEditTasks(); });
}

bool SessionStore::canHandleReview() const
{
    return accountPermits([](const StaffPermissions &p) { return p.canHandleReview(); });
}

bool SessionStore::canEditPublish() const
{
    return superOr(m_account && m_account->permissions.publish
                   && editEntry(m_account->permissions, QStringLiteral("publish")));
}

bool SessionStore::canEditPublishCenter() const
{
    return canEditPublish();
}

bool SessionStore::canEditProjects() const
{
    return superOr(m_account && m_account->permissions.projects
                   && editEntry(m_account->permissions, QStringLiteral("projects")));
}

bool SessionStore::canEditCustomers() const
{
    return superOr(m_account && m_account->permissions.customers
                   && editEntry(m_account->permissions, QStringLiteral("customers")));
}

bool SessionStore::canEditOrganization() const
{
    return superOr(m_account && m_account->permissions.hr
                   && editEntry(m_account->permissions, QStringLiteral("hr")));
}

bool SessionStore::canEditFinanceLedger() const
{
    const auto fieldEditable
        = [](PermissionField field, const StaffPermissions &p) { return p.canEditField(field); };
    return superOr(m_account && m_account->permissions.finance
                   && editEntry(m_account->permissions, QStringLiteral("finance"))
                   && accountPermitsField(PermissionField::FinanceLedger, fieldEditable));
}

bool SessionStore::canDeleteFinanceEntries() const
{
    const auto fieldEditable
        = [](PermissionField field, const StaffPermissions &p) { return p.canEditField(field); };
    return superOr(m_account && m_account->permissions.canEditModule(PermissionModule::Finance)
                   && m_account->permissions.deleteRights.value(QStringLiteral("finance"), false)
                   && accountPermitsField(PermissionField::FinanceLedger, fieldEditable));
}

bool SessionStore::canDeleteInModule(PermissionModule module) const
{
    return superOr(
        m_account && m_account->permissions.canEditModule(module)
        && m_account->permissions.deleteRights.value(permissionModuleRawValue(module), false));
}

bool SessionStore::canDeleteTasks() const
{
    return canDeleteInModule(PermissionModule::Tasks);
}

bool SessionStore::canDeleteProjects() const
{
    return canDeleteInModule(PermissionModule::Projects);
}

bool SessionStore::canDeleteCustomers() const
{
    return canDeleteInModule(PermissionModule::Customers);
}

bool SessionStore::canDeletePublished() const
{
    return canDeleteInModule(PermissionModule::Publish);
}

bool SessionStore::showsField(PermissionField field) const
{
    return accountPermitsField(
        field, [](PermissionField f, const StaffPermissions &p) { return p.showsField(f); });
}

bool SessionStore::canEditField(PermissionField field) const
{
    return accountPermitsField(
        field, [](PermissionField f, const StaffPermissions &p) { return p.canEditField(f); });
}

bool SessionStore::accountPermitsField(
    PermissionField field,
    const std::function<bool(PermissionField, const StaffPermissions &)> &predicate) const
{
    return superOr(m_account && predicate(field, m_account->permissions));
}

bool SessionStore::accountPermits(
    const std::function<bool(const StaffPermissions &)> &predicate) const
{
    return superOr(m_account && predicate(m_account->permissions));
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
        if (!isOpen(task))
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
