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
class LegalPages;
class RegistrationConsent;
class OrganisationOperations;
class SessionPermissions;
class SessionPersistence;
class SessionStorePrivate;
class SessionWatches;
class SignInOperations;
class ArchiveOperations;
class CustomerOperations;
class FilmStudyOperations;
class FinanceOperations;
class ProjectOperations;
class TaskOperations;
class TaskStageOperations;
class TaskReads;
struct ProjectPerson;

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

signals:
    // Published state changed; emitted once at the end of a sequence.
    void changed();
    // A refresh run ended, whether it changed anything or not: it read answers and let go of
    // them either way.
    void refreshFinished();

private:
    std::unique_ptr<SessionStorePrivate> d;
};
