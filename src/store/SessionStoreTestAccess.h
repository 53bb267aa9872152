#pragma once

#include "SessionRefresh.h"
#include "SessionStore.h"
#include "StoreContext.h"
#include "TaskSyncResult.h"

// The one way tests and benchmarks reach the store's internals: the setters and steps that the
// store's collaborators call and pages never do. Not for use by the application.
class SessionStoreTestAccess
{
public:
    using WriteBody = std::function<QCoro::Task<void>()>;

    explicit SessionStoreTestAccess(SessionStore &store)
        : m_store(store)
    { }

    // State as a sign-in or a refresh would leave it.
    void setSessionToken(const std::optional<QString> &token) { m_store.setSessionToken(token); }
    void setSource(SessionSource source) { m_store.setSource(source); }
    void applyViewer(const KelvraViewer &viewer) { m_store.applyViewer(viewer); }
    void saveStoredSession() { m_store.saveStoredSession(); }
    void setRemoteTasks(const QList<TodayTask> &tasks) { m_store.setRemoteTasks(tasks); }
    void tasksDidChange() { m_store.tasksDidChange(); }
    void applyTaskRecords(const QList<KelvraTaskRecord> &records)
    {
        m_store.applyTaskRecords(records);
    }
    void setRemoteProjects(const QList<AccountProject> &projects)
    {
        m_store.setRemoteProjects(projects);
    }
    void setCatalogProjects(const QList<AccountProject> &projects)
    {
        m_store.setCatalogProjects(projects);
    }
    void beginFoldUpdate() { m_store.beginFoldUpdate(); }
    void endFoldUpdate() { m_store.endFoldUpdate(); }
    void rollShanghaiDay() { m_store.rollShanghaiDay(); }

    // Plain state that pages do not read.
    bool isLoginPresented() const { return m_store.isLoginPresented(); }
    qint64 directoryGeneration() const { return m_store.directoryGeneration(); }
    const QList<KelvraPerson> &directoryProfiles() const { return m_store.directoryProfiles(); }
    const QSet<QString> &departedIds() const { return m_store.departedIds(); }
    const QSet<QString> &departedNames() const { return m_store.departedNames(); }
    qint64 writeBusyCount() const { return m_store.writeBusyCount(); }
    std::optional<QDateTime> lastRefreshedAt() const { return m_store.lastRefreshedAt(); }
    std::optional<qint64> taskCursor() const { return m_store.taskCursor(); }
    void setTaskCursor(std::optional<qint64> cursor) { m_store.setTaskCursor(cursor); }
    bool isRefreshing() const { return m_store.isRefreshing(); }
    std::optional<qint64> collabStamp() const { return m_store.collabStamp(); }
    bool collabArmed() const { return m_store.collabArmed(); }
    QDateTime lastCollabPollAt() const { return m_store.lastCollabPollAt(); }
    quint64 taskCacheRevision() const { return m_store.taskCacheRevision(); }
    bool hasActiveWindow() const { return m_store.hasActiveWindow(); }
    void setPrivacyAccepted(bool accepted) { m_store.setPrivacyAccepted(accepted); }
    void setLoginPresented(bool presented) { m_store.setLoginPresented(presented); }
    void setShanghaiDay(const QString &day) { m_store.setShanghaiDay(day); }
    void setAccount(const std::optional<KelvraAccount> &account) { m_store.setAccount(account); }

    // Refresh, folding and directory steps.
    QCoro::Task<void> reloadTasksFromStart() { return m_store.reloadTasksFromStart(); }
    void applyRefreshAnswers(TaskSyncResult sync, const ProjectsReply *reply, bool incremental)
    {
        m_store.applyRefreshAnswers(std::move(sync), reply, incremental);
    }
    QList<TodayTask> foldTasks(const QList<TodayTask> &tasks, bool split) const
    {
        return m_store.foldTasks(tasks, split);
    }
    QList<AccountProject> mergedHomeProjects() const { return m_store.mergedHomeProjects(); }
    QList<AccountProject> knownProjects() const { return m_store.knownProjects(); }
    SessionRefresh &refresh() { return m_store.refreshSteps(); }
    QCoro::Task<bool> reloadDirectory(QString token)
    {
        return m_store.reloadDirectory(std::move(token));
    }

    // The write frame around a body of the test's own, with or without the pull after it.
    QCoro::Task<void> performWrite(WriteBody body)
    {
        return m_store.storeContext().write(
            WriteRules::taskWrite().then(WriteRules::After::Nothing),
            [body](QString) { return body(); });
    }
    QCoro::Task<void> runWrite(WriteBody body)
    {
        return m_store.storeContext().write(WriteRules::taskWrite(),
                                            [body](QString) { return body(); });
    }
    void beginWriteBusy() { m_store.beginWriteBusy(); }
    void endWriteBusy() { m_store.endWriteBusy(); }
    QString requireAccountToken() const { return m_store.requireAccountToken(); }
    bool isCurrentAccount(const QString &token,
                          std::optional<quint64> generation = std::nullopt) const
    {
        return m_store.isCurrentAccount(token, generation);
    }
    void signOutIfRefused(const KelvraAPIError &error, const QString &token)
    {
        m_store.signOutIfRefused(error, token);
    }

    // Rules that need no store.
    static qint64 millisecondsUntilMidnightWake(const Clock &clock)
    {
        return SessionStore::millisecondsUntilMidnightWake(clock);
    }
    static void appendUniquePeople(const KelvraPerson &person, QSet<QString> &seen,
                                   QList<ProjectPerson> &people)
    {
        SessionStore::appendUniquePeople(person, seen, people);
    }

private:
    SessionStore &m_store;
};
