#pragma once

#include "AccountDeletionRequirement.h"
#include "AccountProject.h"
#include "AppTab.h"
#include "CancelSource.h"
#include "KelvraAPI.h"
#include "KelvraAccount.h"
#include "KelvraPerson.h"
#include "KelvraTaskRecord.h"
#include "PermissionField.h"
#include "PermissionModule.h"
#include "ProjectOptions.h"
#include "ProjectPerson.h"
#include "ProjectTaskGroups.h"
#include "ProjectsReply.h"
#include "ScreenNotice.h"
#include "SessionStoreEnvironment.h"
#include "TaskIdIndex.h"
#include "TodayTask.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class AccountDeletionChoice;
class Clock;
class KelvraAPIError;
class JoinOffer;
struct AppDepartment;
struct AppStaffRecord;
class RegistrationConsent;
class Scheduler;
class SessionTokenVault;
class StoreContext;
class ArchiveOperations;
class CustomerOperations;
class FilmStudyOperations;
class FinanceOperations;
class ProjectOperations;
class TaskOperations;
class TaskStageOperations;
class StoreJob;
struct KelvraTaskRecord;
struct KelvraViewer;
struct ProjectPerson;
struct ProjectsReply;
struct StaffPermissions;
struct TaskSyncResult;

enum class SessionSource { Guest, Account };

// The one store of the session: the signed-in account, every list read from the service, the
// caches derived from them and the machinery that keeps them fresh. Lives on the GUI thread.
// `changed` is emitted once per sequence that changed published state.
class SessionStore : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 pollIntervalMilliseconds = 15000;
    static constexpr qint64 activationRefreshMilliseconds = 8000;
    static constexpr qint64 midnightGraceMilliseconds = 500;
    static constexpr qint64 reloadRetryMilliseconds = 800;
    static constexpr qint64 pullAfterWriteMilliseconds = 1800;
    static constexpr qint64 writeBusyStepMilliseconds = 300;

    explicit SessionStore(SessionStoreEnvironment environment,
                          SessionSource source = SessionSource::Guest, QObject *parent = nullptr);
    ~SessionStore() override;

    // Published state.
    SessionSource source() const { return m_source; }
    const std::optional<KelvraAccount> &account() const { return m_account; }
    const QList<TodayTask> &remoteTasks() const { return m_remoteTasks; }
    const std::optional<QList<TodayTask>> &archiveRemoteTasks() const
    {
        return m_archiveRemoteTasks;
    }
    const QList<AccountProject> &remoteProjects() const { return m_remoteProjects; }
    const ProjectOptions &projectOptions() const { return m_projectOptions; }
    const QList<AccountProject> &catalogProjects() const { return m_catalogProjects; }
    const QList<AccountProject> &taskProjectChoices() const { return m_taskProjectChoices; }
    const QList<KelvraPerson> &directoryPeople() const { return m_directoryPeople; }
    const QList<ScreenNotice> &screenNotices() const { return m_screenNotices; }
    bool projectsUnavailable() const { return m_projectsUnavailable; }
    std::optional<qint64> pendingCooperationCount() const { return m_pendingCooperationCount; }
    bool customerTypesAvailable() const { return m_customerTypesAvailable; }
    bool isLoggingIn() const { return m_isLoggingIn; }
    bool isLoadingTasks() const { return m_isLoadingTasks; }
    bool showsWriteBusy() const { return m_showsWriteBusy; }
    const std::optional<QString> &writeError() const { return m_writeError; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    bool isLoginPresented() const { return m_isLoginPresented; }
    bool privacyAccepted() const { return m_privacyAccepted; }
    qint64 directoryGeneration() const { return m_directoryGeneration; }
    QString shanghaiDay() const { return m_shanghaiDay; }
    bool receivesRemoteNotifications() const { return m_receivesRemoteNotifications; }

    void setPrivacyAccepted(bool accepted);
    void setLoginPresented(bool presented);
    void setErrorMessage(const std::optional<QString> &message);
    void setShanghaiDay(const QString &day);

    // Plain state.
    const QList<KelvraPerson> &directoryProfiles() const { return m_directoryProfiles; }
    const QSet<QString> &departedIds() const { return m_departedIds; }
    const QSet<QString> &departedNames() const { return m_departedNames; }
    qint64 writeBusyCount() const { return m_writeBusyCount; }
    std::optional<QDateTime> lastRefreshedAt() const { return m_lastRefreshedAt; }
    std::optional<qint64> taskCursor() const { return m_taskCursor; }
    void setTaskCursor(std::optional<qint64> cursor) { m_taskCursor = cursor; }
    bool isRefreshing() const;
    std::optional<qint64> collabStamp() const { return m_collabStamp; }
    bool collabArmed() const { return m_collabArmed; }
    QDateTime lastCollabPollAt() const { return m_lastCollabPollAt; }
    quint64 taskCacheRevision() const { return m_taskCacheRevision; }
    quint64 authenticationGeneration() const { return m_authenticationGeneration; }
    const std::optional<QString> &sessionToken() const { return m_sessionToken; }
    const KelvraAPI &api() const { return m_api; }
    const Clock &clock() const { return *m_clock; }
    quint64 deletionPlanRevision() const { return m_deletionPlanRevision; }

    // Derived caches.
    const QList<TodayTask> &foldedTasks() const { return m_foldedTasks; }
    const TaskIdIndex &foldedById() const { return m_foldedById; }
    const TaskIdIndex &remoteById() const { return m_remoteById; }
    const QList<TodayTask> &ownTasks() const { return m_ownTasksCache; }
    const QList<TodayTask> &browseableTasks() const { return m_browseableCache; }
    const QList<AccountProject> &homeProjects() const { return m_homeProjectsCache; }
    const QList<TodayTask> &todayTasks() const { return m_todayTasksCache; }
    const QHash<QString, qint64> &homeTodoCounts() const { return m_homeTodoCountCache; }

    // Change rules.
    void setSessionToken(const std::optional<QString> &token);
    void setAccount(const std::optional<KelvraAccount> &account);
    void setSource(SessionSource source);
    void setRemoteTasks(const QList<TodayTask> &tasks); // stores and runs tasksDidChange
    void tasksDidChange();
    void setRemoteProjects(const QList<AccountProject> &projects);
    void setCatalogProjects(const QList<AccountProject> &projects);
    void beginFoldUpdate();
    void endFoldUpdate();

    bool isSignedIn() const;
    QCoro::Task<void> registerPushDevice(std::optional<QString> deviceToken,
                                         std::optional<QString> environment,
                                         bool notificationsEnabled);

    // Saved session, restore and sign-out.
    void resumeStoredSession();
    QCoro::Task<void> confirmRestoredSession(QString token, quint64 generation);
    void applyViewer(const KelvraViewer &viewer);
    void saveStoredSession();
    void clearSession();
    QCoro::Task<void> reloadTasksFromStart();
    // Completes when the last keychain write or removal this store started has ended.
    QCoro::Task<void> settleKeychain();

    // Refresh pipeline.
    QCoro::Task<void> requestRefresh(bool silent, bool related);
    bool canApplyRefresh(quint64 revision, bool related);
    // What a refresh does with its answers once both are in (no projects answer when that read
    // failed): merge, link, decorate, fold and save. Nothing in it waits.
    void applyRefreshAnswers(const TaskSyncResult &sync, const ProjectsReply *reply,
                             bool incremental);
    static QList<TodayTask> mergeSyncedTasks(const QList<TodayTask> &current,
                                             const QList<KelvraTaskRecord> &records,
                                             const std::optional<QStringList> &aliveIds,
                                             bool incremental, const Clock &clock);
    TodayTask archiveTaskFromRecord(const KelvraTaskRecord &record) const;

    // Folding and home caches.
    QList<TodayTask> foldTasks(const QList<TodayTask> &tasks, bool split) const;
    void rebuildDerivedCaches();
    void rebuildHomeCaches();
    QList<AccountProject> mergedHomeProjects() const;
    bool isProjectProducer(const AccountProject &project) const;
    bool isTaskOfProducedProject(const TodayTask &task) const;
    bool isAccountPerson(const std::optional<QString> &id, const QString &name) const;
    QString directoryCanonicalId(const QString &id) const;
    QString resolveDirectoryName(const QString &text) const;

    // Projects.
    QList<AccountProject> decorateProjects(const QList<AccountProject> &projects,
                                           const QList<TodayTask> &openFolded,
                                           const QList<TodayTask> &allFolded) const;
    // The same with the tasks grouped once for several project lists; a list passed as an rvalue
    // is decorated in place.
    QList<AccountProject> decorateProjects(QList<AccountProject> projects,
                                           const ProjectTaskGroups &groups) const;
    QCoro::Task<void> reloadProjectMetrics(QString token);
    void applySavedProject(const AccountProject &project);

    // People directory.
    QCoro::Task<bool> reloadDirectory(QString token);
    void applyDirectoryPeople(const QList<KelvraPerson> &people);
    QCoro::Task<void> refreshIfActiveAfterStampChange();

    // Poll, midnight watch and activation.
    void startWatches();
    QCoro::Task<void> handleAppActivation();
    QCoro::Task<void> checkCollaborationStamp();
    QCoro::Task<void> refreshIfActive();
    void rollShanghaiDay();
    void recomputeDayCaches();
    bool hasActiveWindow() const;
    // Milliseconds the midnight watch sleeps from now: to the next Shanghai day, at least 1 s,
    // plus half a second.
    static qint64 millisecondsUntilMidnightWake(const Clock &clock);

    // Writes in progress and the pull after a write.
    void beginWriteBusy();
    void endWriteBusy();
    void schedulePullAfterWrite();

    // The write frame. A write's body runs inside performWrite: the busy mark shows after
    // 0.3 s, a failure whose outcome is unknown sets writeError to "无网络", a normal end clears
    // it. runWrite is the public operation: the frame, then the pull after a normal end.
    using WriteBody = std::function<QCoro::Task<void>()>;
    QCoro::Task<void> performWrite(WriteBody body);
    QCoro::Task<void> runWrite(WriteBody body);
    // The token a write sends: throws unauthorized unless an account with a token is signed in.
    QString requireAccountToken() const;
    // The account guard after a reply: still the account that sent `token` (and, when given,
    // the same authentication generation).
    bool isCurrentAccount(const QString &token,
                          std::optional<quint64> generation = std::nullopt) const;
    // A refused token signs out only while it is still the session's token.
    void signOutIfRefused(const KelvraAPIError &error, const QString &token);
    static KelvraAPIError accountSwitchedError();

    // Task records into the store: converted against the stored task of the same id, merged in
    // place, new ids after the known ones, linked to the projects and given the account's face.
    void applyTaskRecords(const QList<KelvraTaskRecord> &records);
    void applyCompletionReply(const KelvraTaskRecord &completed,
                              const QList<KelvraTaskRecord> &followUps);
    void storeMergedTasks(const QHash<QString, TodayTask> &index, const QStringList &order);
    // The projects of the catalog, the task choices and the list, each id (else name) once.
    QList<AccountProject> knownProjects() const;
    // The project name a notice shows for a task: its own, else a parent's (four levels up at
    // most), else its own plain text, else "无".
    QString resolvedProjectName(const TodayTask &task) const;

    // Task reads and task-level checks.
    enum class TaskIndex { Remote, Folded };
    QList<TodayTask> completedArchiveTasks() const;
    QList<TodayTask> terminatedArchiveTasks() const;
    std::optional<TodayTask> remoteTaskById(const QString &id) const;
    std::optional<TodayTask> foldedTaskById(const QString &id) const;
    std::optional<TodayTask> taskInIndex(const QString &id, TaskIndex index) const;
    bool canWorkOnTask(const TodayTask &task) const;
    QList<ProjectPerson> pickablePeople(const QList<ProjectPerson> &extra) const;

    // Visible pages and permission checks.
    bool isSuperAdmin() const;
    QList<AppTab> allowedTabs() const;
    bool allowsTab(AppTab tab) const;
    bool canSeeFinance() const;
    bool canSeeProjects() const;
    bool canSeeCustomers() const;
    bool canSeeOrganization() const;
    bool canSeePublishCenter() const;
    bool canSeeArchive() const;
    bool hasOwnLedger() const;
    bool canEditTasks() const;
    bool canManageTasks() const;
    bool canHandleReview() const;
    bool canEditPublish() const;
    bool canEditPublishCenter() const;
    bool canEditProjects() const;
    bool canEditCustomers() const;
    bool canEditOrganization() const;
    bool canEditFinanceLedger() const;
    bool canDeleteFinanceEntries() const;
    bool canDeleteInModule(PermissionModule module) const;
    bool canDeleteTasks() const;
    bool canDeleteProjects() const;
    bool canDeleteCustomers() const;
    bool canDeletePublished() const;
    bool showsField(PermissionField field) const;
    bool canEditField(PermissionField field) const;
    bool accountPermitsField(
        PermissionField field,
        const std::function<bool(PermissionField, const StaffPermissions &)> &predicate) const;
    bool accountPermits(const std::function<bool(const StaffPermissions &)> &predicate) const;

    // Task lookups, archive list and picker people.
    std::optional<TodayTask> foldedTask(const QStringList &matchingIds) const;
    static QList<TodayTask> tasksMatchingIds(const QList<TodayTask> &tasks,
                                             const QSet<QString> &ids, QSet<QString> &seen);
    QList<TodayTask> boardTasks() const;
    QList<TodayTask> archiveTaskList() const;
    static bool archiveTaskOrder(const TodayTask &a, const TodayTask &b);
    static void appendUniquePeople(const KelvraPerson &person, QSet<QString> &seen,
                                   QList<ProjectPerson> &people);

    // Registration consent and the account deletion plan.
    struct PreparedDeletionPlan
    {
        QString token;
        quint64 generation = 0;
        QList<AccountDeletionRequirement> requirements;
    };
    const std::optional<PreparedDeletionPlan> &preparedDeletionPlan() const
    {
        return m_preparedDeletionPlan;
    }
    bool deletingOwnAccount() const { return m_deletingOwnAccount; }
    // Reads the plan and keeps it bound to the token and generation it was read under.
    QCoro::Task<QList<AccountDeletionRequirement>> loadDeletionPlan();
    // Deletes the account with choices that fit the kept plan, then signs out.
    QCoro::Task<void> deleteOwnAccount(QList<AccountDeletionChoice> choices);

    // ---- Operations of the pages: sign-in, account, fault report, projects, archive,
    // organisation, customers, publish records, film studies, finance ----

    // The operations of the work areas, each a class of its own.
    TaskOperations &tasks() const { return *m_tasks; }
    TaskStageOperations &taskStages() const { return *m_taskStages; }
    ProjectOperations &projects() const { return *m_projects; }
    CustomerOperations &customers() const { return *m_customers; }
    ArchiveOperations &archive() const { return *m_archive; }
    FinanceOperations &finance() const { return *m_finance; }
    FilmStudyOperations &filmStudies() const { return *m_filmStudies; }

    RegistrationConsent &registrationConsent() const { return *m_registrationConsent; }

    // Sign-in and registration steps.
    void applySignIn(const QString &token, const KelvraViewer &viewer);
    QCoro::Task<void> loginWithPassword(QString account, QString password);
    QCoro::Task<std::optional<bool>> checkEmailRegistered(QString email);
    QCoro::Task<void> sendEmailCode(QString email);
    QCoro::Task<void> registerAccount(QString email, QString code, QString password, QString name,
                                      QString username, QString phone, QString phoneCode);
    QCoro::Task<std::optional<bool>> checkPhoneRegistered(QString phone);
    QCoro::Task<void> loginWithPhoneCode(QString phone, QString code, bool bind);
    QCoro::Task<void> loginWithPhonePassword(QString phone, QString password, QString code);
    QCoro::Task<void> checkPhoneChangeCode(QString code);
    QCoro::Task<void> changePhone(QString oldPhone, QString oldCode, QString phone, QString code);
    QCoro::Task<void> createOrganization(QString orgName, QString personName, QString avatarUrl);
    QCoro::Task<QList<JoinOffer>> loadJoinOffers();
    QCoro::Task<QList<JoinOffer>> findJoinOffers(QString email, QString code);
    QCoro::Task<void> joinOrganization(QString orgId, QString personName, QString avatarUrl);
    QCoro::Task<void> joinOrganizationWithCode(QString code, QString personName, QString avatarUrl);
    static QString emailConsentTarget(const QString &email);

    // Account profile and e-mail edits.
    QCoro::Task<void> updateProfile(std::optional<QString> nickname, std::optional<QString> avatar);
    QCoro::Task<bool> sendProfileEmailCode(QString purpose, QString email, QString oldCode);
    QCoro::Task<bool> checkOldEmailCode(QString oldCode);
    QCoro::Task<bool> changeAccountEmail(QString email, QString code, QString oldEmail,
                                         QString oldCode);
    void updateAccountEmail(const QString &text);

    // Fault report.
    QCoro::Task<void> sendFaultReport(QString description, QString contact, QString reportId,
                                      QString version);

    // Organisation operations.
    QCoro::Task<QString> renameCompany(QString name);
    QCoro::Task<AppDepartment> createDepartment(QString name, std::optional<QString> parentId);
    QCoro::Task<AppDepartment> updateDepartment(AppDepartment department);
    QCoro::Task<AppStaffRecord> updateStaff(AppStaffRecord record,
                                            std::optional<QString> loginEmail,
                                            std::optional<QJsonObject> permissions,
                                            bool sendAllowed);
    QCoro::Task<void> submitStaffLeave(QString memberId, std::optional<QString> successorId,
                                       QMap<QString, QString> taskAssignees,
                                       QMap<QString, QString> projectProducers);

private:
    struct SignInGuard
    {
        quint64 generation = 0;
        quint64 consentRevision = 0;
    };
    SignInGuard takeSignInGuard() const;
    bool signInGuardHolds(const SignInGuard &guard) const;
    // Ends a sign-in: applies the answer while the session and the sign-in it started with still
    // hold, otherwise refuses it.
    void finishSignIn(const std::optional<QString> &startToken, const SignInGuard &guard,
                      const AuthenticationAnswer &answer);
    void setLoggingIn(bool busy);
    bool hasSameToken(const std::optional<QString> &token) const;
    void clearSessionIfCurrent(const std::optional<QString> &token);
    // Clears the message and shows the step running; without a session, reports it and says no.
    bool beginOrganisationStep();
    enum class JoinKind { Offer, Code };
    QCoro::Task<void> runJoin(JoinKind kind, QString key, QString personName, QString avatarUrl);
    // The code request ("old" or "new" purpose) or, without a purpose, the old-code check.
    QCoro::Task<bool> runEmailCodeStep(std::optional<QString> purpose, QString email,
                                       QString oldCode);

    // The token and authentication generation an operation started with.
    struct SessionCheck
    {
        QString token;
        quint64 generation = 0;
    };
    // Throws unauthorized without a session token.
    SessionCheck takeSessionCheck() const;
    bool sessionCheckHolds(const SessionCheck &check) const;
    // Cursor dropped, then a silent related refresh; only while signed in.
    QCoro::Task<void> runFullRefresh();

    // Awaits a request of an operation; an unauthorized answer signs out while `token` is
    // still the session's token, and is passed on.
    template<typename T> QCoro::Task<T> refusalSignsOut(QCoro::Task<T> request, QString token);
    // Awaits a read as refusalSignsOut does; its answer counts only while `check` still holds.
    template<typename T> QCoro::Task<T> readInSession(QCoro::Task<T> request, SessionCheck check);

    RegistrationConsent *m_registrationConsent = nullptr;

signals:
    // Published state changed; emitted once at the end of a sequence.
    void changed();

private:
    class ChangeBatch;
    friend class ChangeBatch;
    friend class StoreContext;
    friend class ArchiveOperations;
    friend class ProjectOperations;
    friend class TaskOperations;

    void markChanged();
    void closeBatch();
    void rebuildOrDefer();
    void runRefreshJob(std::shared_ptr<StoreJob> job, bool silent, bool related);
    QCoro::Task<void> refreshTasks(bool silent, bool related, CancelToken cancel);
    void applyRefreshFailure(const std::exception_ptr &failure, bool silent);
    void applyProjectsReply(const ProjectsReply &reply, QList<TodayTask> &merged);
    // The inputs and results of the last refresh that applied a projects answer.
    struct AppliedRefresh
    {
        quint64 taskRevision = 0;
        QString day;
        QString language;
        std::optional<QStringList> aliveIds;
        ProjectsReply reply;
        std::optional<KelvraAccount> account;
        QList<AccountProject> remoteProjects;
        QList<AccountProject> catalogProjects;
        QList<AccountProject> projectChoices;
        QList<KelvraPerson> directoryProfiles;
        QList<KelvraPerson> directoryPeople;
        QSet<QString> departedIds;
        QSet<QString> departedNames;
        ProjectOptions projectOptions;
        bool projectsUnavailable = false;
        bool customerTypesAvailable = true;
        std::optional<qint64> pendingCooperationCount;

        bool matches(const SessionStore &store, const ProjectsReply &answer,
                     const std::optional<QStringList> &alive, const QString &today,
                     const QString &language) const;
    };
    void applyProjectsFailure(const KelvraAPIError &error);
    void restoreStoredSession();
    void startKeychainWork(std::function<QCoro::Task<void>()> work);
    void cancelJob(std::shared_ptr<StoreJob> &job);
    std::shared_ptr<StoreJob> newJob();
    QCoro::Task<void> runMidnightWatch(CancelToken cancel);
    QCoro::Task<void> runCollaborationPoll(CancelToken cancel);
    QCoro::Task<void> runPullAfterWrite(CancelToken cancel);
    QCoro::Task<void> revealWriteBusy(CancelToken cancel);
    QCoro::Task<void> startDetached(QCoro::Task<void> work);
    static QCoro::Task<void> logout(KelvraAPI api, QString token, CancelToken lifetime);
    QList<AccountProject> applyDirectoryToProjects(const QList<AccountProject> &projects,
                                                   const QHash<QString, KelvraPerson> &index,
                                                   const QSet<QString> &employedIds) const;
    bool isOwnTask(const TodayTask &task) const;
    bool superOr(bool rule) const;
    void setWriteError(const std::optional<QString> &error);
    void discardDeletionPlan();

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
    quint64 m_deletionPlanRevision = 0;
    std::optional<PreparedDeletionPlan> m_preparedDeletionPlan;
    bool m_deletingOwnAccount = false;

    std::optional<AppliedRefresh> m_appliedRefresh;
    // What this store last wrote to the settings and the keychain.
    std::optional<QMap<QString, QString>> m_savedEntry;
    std::optional<QString> m_savedToken;

    QList<TodayTask> m_foldedTasks;
    TaskIdIndex m_foldedById;
    TaskIdIndex m_remoteById;
    QList<TodayTask> m_ownTasksCache;
    QList<TodayTask> m_browseableCache;
    QList<AccountProject> m_homeProjectsCache;
    QList<TodayTask> m_todayTasksCache;
    QHash<QString, qint64> m_homeTodoCountCache;
    qint64 m_foldUpdateDepth = 0;
    bool m_foldUpdatePending = false;

    int m_batchDepth = 0;
    bool m_changePending = false;
    quint64 m_lastJobId = 0;
    std::shared_ptr<StoreJob> m_keychainWork;
};
