/*
 * Forwards calls from tests to the parts of the store and holds no state beyond a reference to it.
 * Setters and steps go through the areas, plain reads through the store or its context, and whole
 * writes through the context. A test can thus put the store in a given state, run one step and
 * read the result.
 */
#pragma once

#include "SessionStorePrivate.h"
#include "StoreInternals.h"
#include "TaskSyncResult.h"

// The one way tests and benchmarks reach the store's internals: the setters and steps that the
// store's collaborators call and pages never do. Not for use by the application.
class SessionStoreTestAccess
{
public:
    using WriteBody = std::function<QCoro::Task<void>()>;

    // The store is referred to, not owned, and has to outlive this object.
    explicit SessionStoreTestAccess(SessionStore &store)
        : m_store(store)
    { }

    // State as a sign-in or a refresh would leave it.
    void setSessionToken(const std::optional<QString> &token) { areas().session().setToken(token); }
    void setSource(SessionSource source) { areas().session().setSource(source); }
    void applyViewer(const KelvraViewer &viewer) { areas().session().applyViewer(viewer); }
    void saveStoredSession() { areas().persistence().save(); }
    void setRemoteTasks(const QList<TodayTask> &tasks) { areas().taskList().setRemoteTasks(tasks); }
    void tasksDidChange() { areas().taskList().tasksDidChange(); }
    void applyTaskRecords(const QList<KelvraTaskRecord> &records)
    {
        areas().taskList().applyTaskRecords(records);
    }
    void setRemoteProjects(const QList<AccountProject> &projects)
    {
        areas().projects().setRemoteProjects(projects);
    }
    void setCatalogProjects(const QList<AccountProject> &projects)
    {
        areas().projects().setCatalogProjects(projects);
    }
    void beginFoldUpdate() { areas().taskList().beginFoldUpdate(); }
    void endFoldUpdate() { areas().taskList().endFoldUpdate(); }
    // Takes the day from the clock, while setShanghaiDay takes the one it is given.
    void rollShanghaiDay() { areas().watches().rollShanghaiDay(); }

    // Plain state that pages do not read.
    bool isLoginPresented() const { return m_store.isLoginPresented(); }
    qint64 directoryGeneration() const { return m_store.directoryGeneration(); }
    const QList<KelvraPerson> &directoryProfiles() const { return m_store.directoryProfiles(); }
    const QSet<QString> &departedIds() const { return m_store.departedIds(); }
    const QSet<QString> &departedNames() const { return m_store.departedNames(); }
    qint64 writeBusyCount() const { return m_store.writeBusyCount(); }
    // Without a value, handleAppActivation has no recent refresh to hold it back.
    std::optional<QDateTime> lastRefreshedAt() const { return m_store.lastRefreshedAt(); }
    std::optional<qint64> taskCursor() const { return m_store.taskCursor(); }
    // An absent cursor counts as 0 in the collaboration check: against a server cursor of 5 it can
    // lead to a refresh even though the stamp is unchanged.
    void setTaskCursor(std::optional<qint64> cursor) { areas().refresh().setTaskCursor(cursor); }
    bool isRefreshing() const { return m_store.isRefreshing(); }
    // Absent until a check has both an answer and a loaded directory to go with it; stopWatches
    // clears it again.
    std::optional<qint64> collabStamp() const { return m_store.collabStamp(); }
    bool collabArmed() const { return m_store.collabArmed(); }
    // The epoch until the first check, so that the poll interval does not hold that one back.
    QDateTime lastCollabPollAt() const { return m_store.lastCollabPollAt(); }
    quint64 taskCacheRevision() const { return m_store.taskCacheRevision(); }
    bool hasActiveWindow() const { return context().hasActiveWindow(); }
    void setPrivacyAccepted(bool accepted) { areas().session().setPrivacyAccepted(accepted); }
    void setLoginPresented(bool presented) { areas().session().setLoginPresented(presented); }
    void setShanghaiDay(const QString &day) { areas().watches().setShanghaiDay(day); }
    void setAccount(const std::optional<KelvraAccount> &account)
    {
        areas().session().setAccount(account);
    }

    // Refresh, folding and directory steps.
    QCoro::Task<void> reloadTasksFromStart() { return areas().refresh().reloadTasksFromStart(); }
    void applyRefreshAnswers(TaskSyncResult sync, const ProjectsReply *reply, bool incremental)
    {
        // The sync result is taken by value and moved on, while `reply` is only pointed to and
        // stays the caller's.
        areas().refresh().applyRefreshAnswers(std::move(sync), reply, incremental);
    }
    QList<TodayTask> foldTasks(const QList<TodayTask> &tasks, bool split) const
    {
        return areas().taskList().foldTasks(tasks, split);
    }
    QList<AccountProject> mergedHomeProjects() const
    {
        return areas().taskList().mergedHomeProjects();
    }
    QList<AccountProject> knownProjects() const { return areas().projects().knownProjects(); }
    // The live part itself, not a copy: what a test does through it changes the store.
    SessionRefresh &refresh() { return areas().refresh(); }
    QCoro::Task<bool> reloadDirectory(QString token)
    {
        return areas().directory().reloadDirectory(std::move(token));
    }

    // The write frame around a body of the test's own, with or without the pull after it.
    QCoro::Task<void> performWrite(WriteBody body)
    {
        // `body` is captured by value because this function hands back a task that may still be
        // running when its own parameters are gone. The token that the write passes in is dropped;
        // a body that needs one can ask requireAccountToken.
        return context().write(WriteRules::taskWrite().then(WriteRules::After::Nothing),
                               [body](QString) { return body(); });
    }
    QCoro::Task<void> runWrite(WriteBody body)
    {
        return context().write(WriteRules::taskWrite(), [body](QString) { return body(); });
    }
    // Pair it with endWriteBusy: the collaboration check and handleAppActivation do nothing while
    // writeBusyCount is not 0.
    void beginWriteBusy() { areas().writes().beginBusy(); }
    void endWriteBusy() { areas().writes().endBusy(); }
    QString requireAccountToken() const { return areas().session().requireAccountToken(); }
    bool isCurrentAccount(const QString &token,
                          std::optional<quint64> generation = std::nullopt) const
    {
        return areas().session().isCurrentAccount(token, generation);
    }
    template<typename Error> void signOutIfRefused(const Error &error, const QString &token)
    {
        // The context takes an exception_ptr, and the error is copied into it by its static type:
        // a derived error passed as its base arrives as the base.
        context().signOutIfRefused(std::make_exception_ptr(error), token);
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
    // Constness ends at the pointer, which is why const methods of this class can reach parts that
    // change the store.
    const StoreAreas &areas() const { return *m_store.d->areas; }
    StoreContext &context() const { return m_store.d->context; }

    SessionStore &m_store;
};
