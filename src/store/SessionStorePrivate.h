#pragma once

#include "SessionStore.h"

#include "CancelSource.h"
#include "KelvraAPI.h"
#include "KelvraTaskRecord.h"
#include "ProjectPerson.h"
#include "ProjectTaskGroups.h"
#include "ProjectsReply.h"
#include "TaskIdIndex.h"
#include "TaskRows.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

// The state of SessionStore, for the store's own sources only.
class SessionStorePrivate
{
public:
    explicit SessionStorePrivate(SessionStoreEnvironment environment);
    ~SessionStorePrivate();

    RegistrationConsent *m_registrationConsent = nullptr;
    SessionStoreEnvironment m_environment;
    const Clock *m_clock;
    Scheduler *m_scheduler;
    SessionTokenVault *m_vault;
    KelvraAPI m_api;
    CancelSource m_lifetime;
    // Shared by the area classes of the store's operations.
    std::unique_ptr<StoreContext> m_context;
    std::unique_ptr<TaskOperations> m_tasks;
    std::unique_ptr<TaskStageOperations> m_taskStages;
    std::unique_ptr<ProjectOperations> m_projects;
    std::unique_ptr<CustomerOperations> m_customers;
    std::unique_ptr<ArchiveOperations> m_archive;
    std::unique_ptr<FinanceOperations> m_finance;
    std::unique_ptr<FilmStudyOperations> m_filmStudies;

    SessionSource m_source = SessionSource::Guest;
    std::optional<KelvraAccount> m_account;
    QList<TodayTask> m_remoteTasks;
    std::optional<QList<TodayTask>> m_archiveRemoteTasks;
    QList<AccountProject> m_remoteProjects;
    ProjectOptions m_projectOptions;
    QList<AccountProject> m_catalogProjects;
    QList<AccountProject> m_taskProjectChoices;
    QList<KelvraPerson> m_directoryPeople;
    QList<KelvraPerson> m_directoryProfiles;
    QList<ScreenNotice> m_screenNotices;
    QSet<QString> m_departedIds;
    QSet<QString> m_departedNames;
    bool m_projectsUnavailable = false;
    std::optional<qint64> m_pendingCooperationCount;
    bool m_customerTypesAvailable = true;
    bool m_isLoggingIn = false;
    bool m_isLoadingTasks = false;
    bool m_showsWriteBusy = false;
    std::optional<QString> m_writeError;
    std::optional<QString> m_errorMessage;
    bool m_isLoginPresented = false;
    bool m_privacyAccepted = true;
    qint64 m_directoryGeneration = 0;
    QString m_shanghaiDay;
    qint64 m_writeBusyCount = 0;
    std::shared_ptr<StoreJob> m_writeBusyReveal;
    std::optional<QDateTime> m_lastRefreshedAt;
    std::optional<qint64> m_taskCursor;
    std::shared_ptr<StoreJob> m_refreshInFlight;
    std::optional<bool> m_refreshQueuedSilent;
    bool m_refreshQueuedRelated = false;
    std::shared_ptr<StoreJob> m_pullAfterWriteTask;
    std::shared_ptr<StoreJob> m_midnightWatch;
    std::shared_ptr<StoreJob> m_collabWatch;
    std::optional<qint64> m_collabStamp;
    bool m_collabArmed = false;
    bool m_collabPullInFlight = false;
    QDateTime m_lastCollabPollAt;
    quint64 m_taskCacheRevision = 0;
    quint64 m_authenticationGeneration = 0;
    bool m_receivesRemoteNotifications = false;
    std::optional<QString> m_sessionToken;

    QList<TodayTask> m_foldedTasks;
    TaskIdIndex m_foldedById;
    TaskIdIndex m_remoteById;
    // Rows over m_foldedTasks.
    TaskRows m_ownTasksCache;
    TaskRows m_browseableCache;
    QList<AccountProject> m_homeProjectsCache;
    TaskRows m_todayTasksCache;
    QHash<QString, qint64> m_homeTodoCountCache;
    qint64 m_foldUpdateDepth = 0;
    bool m_foldUpdatePending = false;

    int m_batchDepth = 0;
    bool m_changePending = false;
    quint64 m_lastJobId = 0;
    std::unique_ptr<SessionPermissions> m_permissions;
    std::unique_ptr<SessionPersistence> m_persistence;
    std::unique_ptr<SignInOperations> m_signIn;
    std::unique_ptr<AccountOperations> m_profile;
    std::unique_ptr<OrganisationOperations> m_organisation;

    std::unique_ptr<SessionRefresh> m_refresh;
    std::unique_ptr<TaskCaches> m_caches;
    std::unique_ptr<SessionDirectory> m_directory;
    std::unique_ptr<SessionWatches> m_watches;
    std::unique_ptr<TaskReads> m_taskReads;
};
