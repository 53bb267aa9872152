#pragma once

#include "AccountProject.h"
#include "KelvraAccount.h"
#include "KelvraPerson.h"
#include "ProjectOptions.h"
#include "ScreenNotice.h"
#include "SessionStoreEnvironment.h"
#include "TodayTask.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtContainerFwd>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QDateTime;
class QUrl;
class AccountOperations;
class Clock;
class KelvraAPIError;
class LegalPages;
class StoreFailure;
class RegistrationConsent;
class OrganisationOperations;
class Scheduler;
class SessionDirectory;
class SessionPermissions;
class SessionPersistence;
class SessionRefresh;
class SessionStorePrivate;
class SessionTokenVault;
class SessionWatches;
class SignInOperations;
class StoreContext;
class ArchiveOperations;
class CustomerOperations;
class FilmStudyOperations;
class FinanceOperations;
class ProjectOperations;
class TaskOperations;
class TaskStageOperations;
class StoreJob;
class TaskCaches;
class TaskReads;
class ProjectTaskGroups;
struct KelvraTaskRecord;
struct KelvraViewer;
struct ProjectPerson;
struct ProjectsReply;
struct TaskSyncResult;

enum class SessionSource { Guest, Account };

// The one store of the session: the signed-in account, every list read from the service, the
// caches derived from them and the machinery that keeps them fresh. Lives on the GUI thread.
// `changed` is emitted once per sequence that changed published state.
class SessionStore : public QObject
{
    Q_OBJECT

public:
    explicit SessionStore(SessionStoreEnvironment environment,
                          SessionSource source = SessionSource::Guest, QObject *parent = nullptr);
    ~SessionStore() override;

    // Published state.
    SessionSource source() const;
    const std::optional<KelvraAccount> &account() const;
    bool isSignedIn() const;
    const QList<TodayTask> &remoteTasks() const;
    const QList<AccountProject> &remoteProjects() const;
    const QList<AccountProject> &catalogProjects() const;
    const QList<AccountProject> &taskProjectChoices() const;
    const ProjectOptions &projectOptions() const;
    const QList<KelvraPerson> &directoryPeople() const;
    const QList<ScreenNotice> &screenNotices() const;
    bool projectsUnavailable() const;
    std::optional<qint64> pendingCooperationCount() const;
    bool customerTypesAvailable() const;
    bool isLoggingIn() const;
    bool isLoadingTasks() const;
    bool showsWriteBusy() const;
    const std::optional<QString> &writeError() const;
    // A key or the service's own text, never looked up: views show it through KelvraFeedback.
    const std::optional<QString> &errorMessage() const;
    void setErrorMessage(const std::optional<QString> &message);
    bool privacyAccepted() const;
    QString shanghaiDay() const;
    bool receivesRemoteNotifications() const;
    quint64 authenticationGeneration() const;
    const std::optional<QString> &sessionToken() const;
    // Where the service lives, for pages of its origin shown outside the API (the captcha).
    QUrl serviceBaseURL() const;
    const Clock &clock() const;

    // State the pages do not show: the sign-in sheet's presence, writes in flight, the directory's
    // reload count, the refresh's last run and cursor, the collaboration poll, the task list's
    // revision and the people the directory hides.
    bool isLoginPresented() const;
    qint64 writeBusyCount() const;
    qint64 directoryGeneration() const;
    const QList<KelvraPerson> &directoryProfiles() const;
    const QSet<QString> &departedIds() const;
    const QSet<QString> &departedNames() const;
    std::optional<QDateTime> lastRefreshedAt() const;
    std::optional<qint64> taskCursor() const;
    bool isRefreshing() const;
    std::optional<qint64> collabStamp() const;
    bool collabArmed() const;
    QDateTime lastCollabPollAt() const;
    quint64 taskCacheRevision() const;

    // Milliseconds the midnight watch sleeps from now: to the next Shanghai day, at least 1 s,
    // plus half a second.
    static qint64 millisecondsUntilMidnightWake(const Clock &clock);
    // The person added to `people` once by id, when it has an id and a name.
    static void appendUniquePeople(const KelvraPerson &person, QSet<QString> &seen,
                                   QList<ProjectPerson> &people);

    // Sign-out, and a refresh (a full one reads the task list from its start).
    void clearSession();
    QCoro::Task<void> requestRefresh(bool silent, bool related);
    QCoro::Task<void> requestFullRefresh();

    // The areas of the store, each a class of its own.
    const TaskReads &taskReads() const;
    TaskOperations &tasks() const;
    TaskStageOperations &taskStages() const;
    ProjectOperations &projects() const;
    CustomerOperations &customers() const;
    ArchiveOperations &archive() const;
    FinanceOperations &finance() const;
    FilmStudyOperations &filmStudies() const;
    RegistrationConsent &registrationConsent() const;
    // The online terms and privacy policy.
    LegalPages legalPages() const;
    SignInOperations &signIn() const;
    // The account's profile, e-mail, deletion, fault report and push registration.
    AccountOperations &profile() const;
    OrganisationOperations &organisation() const;
    // What the account may see and change.
    const SessionPermissions &permissions() const;
    // The saved session: restore, its confirmation and the keychain's last write.
    SessionPersistence &savedSession() const;
    // The poll, the midnight watch and the activation refresh.
    SessionWatches &watches() const;

private:
    // ---- Internals: called by the store's own collaborators, and by tests through
    // SessionStoreTestAccess ----
    friend class SessionStoreTestAccess;
    friend class TaskReads;

    // Plain state.
    void setTaskCursor(std::optional<qint64> cursor);
    bool hasActiveWindow() const;
    void setPrivacyAccepted(bool accepted);
    void setLoginPresented(bool presented);
    void setShanghaiDay(const QString &day);
    void setAccount(const std::optional<KelvraAccount> &account);

    void setSessionToken(const std::optional<QString> &token);
    void setSource(SessionSource source);
    void setRemoteTasks(const QList<TodayTask> &tasks); // stores and runs tasksDidChange
    void tasksDidChange();
    void setRemoteProjects(const QList<AccountProject> &projects);
    void setCatalogProjects(const QList<AccountProject> &projects);
    void beginFoldUpdate();
    void endFoldUpdate();
    void applyViewer(const KelvraViewer &viewer);
    void saveStoredSession();
    QCoro::Task<void> reloadTasksFromStart();
    bool canApplyRefresh(quint64 revision, bool related);
    // What a refresh does with its answers once both are in (no projects answer when that read
    // failed): merge, link, decorate, fold and save. Nothing in it waits. A sync handed over
    // (moved) lets its records go once they are merged, before the fold.
    void applyRefreshAnswers(TaskSyncResult sync, const ProjectsReply *reply, bool incremental);
    TodayTask archiveTaskFromRecord(const KelvraTaskRecord &record) const;
    // The refresh's steps and what it keeps from one run to the next.
    SessionRefresh &refreshSteps();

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
    QCoro::Task<void> refreshIfActive();
    void rollShanghaiDay();
    void recomputeDayCaches();

    // Writes in progress and the pull after a write.
    void beginWriteBusy();
    void endWriteBusy();
    void schedulePullAfterWrite();

    // The token a write sends: throws unauthorized unless an account with a token is signed in.
    QString requireAccountToken() const;
    // The account guard after a reply: still the account that sent `token` (and, when given,
    // the same authentication generation).
    bool isCurrentAccount(const QString &token,
                          std::optional<quint64> generation = std::nullopt) const;
    // A refused token signs out only while it is still the session's token.
    void signOutIfRefused(const KelvraAPIError &error, const QString &token);
    static StoreFailure accountSwitchedError();

    // Task records into the store: converted against the stored task of the same id, merged in
    // place, new ids after the known ones, linked to the projects and given the account's face.
    void applyTaskRecords(const QList<KelvraTaskRecord> &records);
    void applyCompletionReply(const KelvraTaskRecord &completed,
                              const QList<KelvraTaskRecord> &followUps);
    void storeMergedTasks(const QHash<QString, TodayTask> &index, const QStringList &order);
    // Held tasks changed alone, where they stand, their derived rows alone made again.
    bool storeChangedInPlace(const QHash<QString, TodayTask> &changed);
    // The held tasks `matches` names, each changed by `change` and stored where it stands; the
    // list itself is never copied. False when none matched.
    bool patchTasks(const std::function<bool(const TodayTask &)> &matches,
                    const std::function<void(TodayTask &)> &change);
    // The held tasks `removed` names taken out, with the archive's; false when none was held.
    bool removeTasks(const std::function<bool(const TodayTask &)> &removed);
    bool removeArchivedTasks(const std::function<bool(const TodayTask &)> &removed);
    // The projects of the catalog, the task choices and the list, each id (else name) once.
    QList<AccountProject> knownProjects() const;
    static QList<TodayTask> tasksMatchingIds(const QList<TodayTask> &tasks,
                                             const QSet<QString> &ids, QSet<QString> &seen);

    void setLoggingIn(bool busy);
    void clearSessionIfCurrent(const std::optional<QString> &token);

    // The frame the area classes share.
    StoreContext &storeContext() const;

signals:
    // Published state changed; emitted once at the end of a sequence.
    void changed();
    // A refresh run ended, whether it changed anything or not: it read answers and let go of
    // them either way.
    void refreshFinished();

private:
    class ChangeBatch;
    friend class ChangeBatch;
    friend class StoreContext;
    friend class AccountOperations;
    friend class SessionPersistence;
    friend class SignInOperations;
    friend class SessionRefresh;
    friend class TaskCaches;
    friend class SessionDirectory;
    friend class SessionWatches;
    friend class ArchiveOperations;
    friend class ProjectOperations;
    friend class TaskOperations;
    friend class TaskStageOperations;

    void markChanged();
    void closeBatch();
    void rebuildOrDefer();
    void cancelJob(std::shared_ptr<StoreJob> &job);
    std::shared_ptr<StoreJob> newJob();
    QCoro::Task<void> startDetached(QCoro::Task<void> work);
    bool isOwnTask(const TodayTask &task) const;
    void setWriteError(const std::optional<QString> &error);

    std::unique_ptr<SessionStorePrivate> d;
};
