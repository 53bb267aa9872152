#pragma once

#include "AnswerProjects.h"
#include "KelvraAccount.h"
#include "KelvraPerson.h"
#include "KelvraTaskRecord.h"
#include "ProjectsReply.h"
#include "SessionDirectory.h"
#include "TodayTask.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>

class CancelToken;
class Clock;
class FirstSyncTasks;
class KelvraAPIError;
class KnownSyncPage;
struct PreparedFold;
class ProjectTaskGroups;
class SessionStore;
class StoreContext;
class StoreJob;
struct TaskSyncResult;
struct ViewerReply;

// The store's refresh: one run at a time (a request during a run joins it and queues one more),
// the viewer, the task sync and the projects answer read together, and their answers merged,
// linked and decorated into the store's lists. An incremental run whose answers are those of the
// last applied run changes nothing.
class SessionRefresh
{
public:
    explicit SessionRefresh(StoreContext &context);
    ~SessionRefresh();

    bool isRefreshing() const;
    // A run the user waits for is reading the tasks.
    bool isLoadingTasks() const { return m_isLoadingTasks; }
    // When a run last applied its answers, and the task sync's cursor it left.
    std::optional<QDateTime> lastRefreshedAt() const { return m_lastRefreshedAt; }
    std::optional<qint64> taskCursor() const { return m_taskCursor; }
    // No cursor: the next run reads the task list from its start.
    void setTaskCursor(std::optional<qint64> cursor) { m_taskCursor = cursor; }
    // The run in flight is cancelled and a queued one dropped.
    void cancelRun();
    // Sign-out: no last run, no cursor.
    void forgetRun();
    QCoro::Task<void> requestRefresh(bool silent, bool related);
    QCoro::Task<void> reloadTasksFromStart();
    bool canApplyRefresh(quint64 revision, bool related);
    // Tasks a run built beside the GUI thread for its full rebuild: the store's tasks of
    // `revision` merged with the sync's records, linked to the projects answer and given the
    // account's face; used only while the store's tasks and account are still those.
    // A projects answer's lists decorated, and what the decoration read.
    struct DecoratedProjects
    {
        QList<AccountProject> items;
        // None when the catalogue is the items.
        std::optional<QList<AccountProject>> catalog;
        QList<AccountProject> choices;
        SessionDirectory::Decoration decoration;
    };
    static DecoratedProjects decoratedProjects(const AnswerProjects &reply,
                                               const ProjectTaskGroups &groups,
                                               const SessionDirectory::Decoration &decoration);
    struct PreparedTasks
    {
        quint64 revision = 0;
        bool incremental = false;
        std::optional<KelvraAccount> account;
        // The projects answer read, when it is not the last one applied again.
        std::optional<AnswerProjects> read;
        QList<TodayTask> tasks;
        // The store's people when the work began.
        QList<KelvraPerson> people;
        // The tasks filled from these people (the store's when the work began), if any.
        std::optional<QList<KelvraPerson>> filledFrom;
        // The tasks' split fold, for the store's rebuild.
        std::shared_ptr<PreparedFold> fold;
        // The tasks grouped for the projects' decoration.
        std::shared_ptr<const ProjectTaskGroups> groups;
        // Each task was built over its own previous copy.
        bool builtInPlace = false;
        std::optional<DecoratedProjects> decorated;
        // The records' ids in their order, and whether a record names a record id as its
        // project: what the apply keeps of the records for the next run (when the tasks were
        // built in place).
        QStringList recordIds;
        bool namesRecordProject = false;
    };
    // A sync handed over (moved) lets its records go once they are merged, so that the fold
    // builds in the memory they held.
    void applyRefreshAnswers(TaskSyncResult sync, const ProjectsReply *reply, bool incremental,
                             std::optional<PreparedTasks> prepared = std::nullopt);
    TodayTask archiveTaskFromRecord(const KelvraTaskRecord &record) const;
    // Whatever was applied last is not taken as known any more (the session changed).
    void forgetApplied();
    // The digest of the last projects answer applied; empty when none is kept.
    AnswerDigest knownProjectsAnswer() const;
    // The viewer step of a run: the answer is applied and the session saved, except that the
    // bytes last applied, over the account they left, are not applied again.
    void applyViewerReply(const ViewerReply &reply);
    // The bytes of the last viewer answer applied; empty when none is kept.
    QByteArray knownViewerAnswer() const;
    // The page of the last incremental sync read, for the next one to compare with.
    std::shared_ptr<const KnownSyncPage> knownSyncPage() const { return m_knownSyncPage; }
    void keepSyncPage(const TaskSyncResult &sync);
    // Whether the store's lists are still those the last applied run left.
    bool storeIsAsApplied() const;
    // The store's lists, changed since the last run only by what a run over the same answers
    // would now build itself (the directory's people filled in where the run fills them), are
    // taken as that run's: the next run that brings nothing new keeps them.
    void takeStoreAsApplied();

private:
    struct AppliedRefresh;
    struct KnownViewer;

    void runRefreshJob(std::shared_ptr<StoreJob> job, bool silent, bool related);
    QCoro::Task<void> refreshTasks(bool silent, bool related, CancelToken cancel);
    void applyRefreshFailure(const std::exception_ptr &failure, bool silent);
    // Builds the run's tasks beside the GUI thread when the run will build them all again:
    // its first load, an incremental run that brings tasks, or a full run that changes more
    // than a few of them. Nothing when it will not.
    QCoro::Task<std::optional<PreparedTasks>> prepareTasks(TaskSyncResult &sync,
                                                           const ProjectsReply &answer,
                                                           bool incremental);
    // Whether tasks built beside the GUI thread were built over the store's tasks as they still
    // are; and whether, beyond that, the apply can take every piece built there.
    bool preparedTasksStand(const PreparedTasks &prepared, bool incremental) const;
    bool preparedStands(const PreparedTasks &prepared, bool incremental) const;
    // How many times a run builds its tasks beside the GUI thread while the store moves under it.
    static constexpr int maxPrepareRounds = 3;
    // Whether the store is what the last applied run left, and `answer` repeats its projects.
    bool appliedStands(const TaskSyncResult &sync, const ProjectsReply &answer) const;
    // Whether a full run over the held tasks may keep them or change a few where they stand.
    bool mayKeepHeldTasks(const TaskSyncResult &sync, const ProjectsReply &answer) const;
    // The most changed records a run changes one by one.
    static qsizetype fewChangedLimit(const TaskSyncResult &sync);
    static QStringList recordIdsOf(const QList<KelvraTaskRecord> &records);
    // The tasks the run's sync built as it read their records, when it did.
    static FirstSyncTasks *firstSyncTasks(const TaskSyncResult &sync);
    // Whether a record names another by its record id as its project.
    static bool namesRecordProject(const QList<KelvraTaskRecord> &records);
    // `linked`: the tasks were linked to the reply's projects already; `groups`: the tasks
    // grouped for the decoration already.
    void applyProjectsReply(const AnswerProjects &reply, QList<TodayTask> &merged,
                            bool linked = false, const ProjectTaskGroups *groups = nullptr,
                            const DecoratedProjects *decorated = nullptr);
    void applyProjectsFailure(const KelvraAPIError &error);
    void applyArchiveAndNotices(const TaskSyncResult &sync, bool keepSameArchive);
    // The project lists and the figures beside them as the last applied run left them: what a
    // run over its answers sets again once the metrics reload (or anything else) moved them.
    void putBackAppliedProjects();
    // The positions of a full run's records that differ from those the store's tasks were built
    // from; none when the records are not, id by id, those of the store's tasks.
    std::optional<QList<qsizetype>> changedRecordPositions(const TaskSyncResult &sync) const;
    // Builds the tasks of the records at `positions` and updates the derived lists for them
    // alone; false, with nothing changed, when only a full rebuild would read as one.
    bool applyFewChangedRecords(const TaskSyncResult &sync, const AnswerProjects &reply,
                                const QList<qsizetype> &positions);
    // What every applied run ends with: no error shown, the time and cursor kept, saved.
    void finishRun(const TaskSyncResult &sync);

    StoreContext &m_context;
    SessionStore &m_store;
    bool m_isLoadingTasks = false;
    std::optional<QDateTime> m_lastRefreshedAt;
    std::optional<qint64> m_taskCursor;
    std::shared_ptr<StoreJob> m_refreshInFlight;
    std::optional<bool> m_refreshQueuedSilent;
    bool m_refreshQueuedRelated = false;
    std::unique_ptr<AppliedRefresh> m_appliedRefresh;
    // The last projects answer applied, as its undecorated projects.
    std::unique_ptr<const AnswerProjects> m_lastProjects;
    // The archive records last applied and a shared copy of the list the store held after.
    std::optional<QList<KelvraTaskRecord>> m_archiveRecords;
    QList<TodayTask> m_archiveKept;
    std::unique_ptr<KnownViewer> m_knownViewer;
    std::shared_ptr<const KnownSyncPage> m_knownSyncPage;
};
