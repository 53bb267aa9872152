#include "SessionRefresh.h"
#include "AnswerProjects.h"
#include "DetachedTask.h"
#include "FirstSyncTasks.h"
#include "KelvraAPI.h"
#include "OffThread.h"
#include "SessionAccount.h"
#include "SessionPersistence.h"
#include "SessionRefreshApplied.h"
#include "SessionStore.h"
#include "SessionWatches.h"
#include "StoreAreas.h"
#include "StoreContext.h"
#include "StoreInternals.h"
#include "StoreTimings.h"
#include "SyncMerge.h"

#include "AppLanguage.h"
#include "CancelState.h"
#include "CancellableSleep.h"
#include "Clock.h"
#include "DetachedWork.h"
#include "DirectoryIndex.h"
#include "KelvraAPIError.h"
#include "KelvraTaskRecord.h"
#include "KelvraViewer.h"
#include "KnownSyncPage.h"
#include "ProjectsReply.h"
#include "Scheduler.h"
#include "ServerRecordId.h"
#include "SessionDirectory.h"
#include "ShanghaiCalendar.h"
#include "StoreJob.h"
#include "TaskCaches.h"
#include "TaskCancelled.h"
#include "TaskSyncResult.h"
#include "TodayTask.h"
#include "ViewerReply.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

SessionRefresh::SessionRefresh(StoreContext &context)
    : m_context(context)
    , m_store(context.store())
{ }

void SessionRefresh::cancelRun()
{
    StoreContext::cancelJob(m_refreshInFlight);
    m_refreshQueuedSilent.reset();
}

void SessionRefresh::forgetRun()
{
    m_lastRefreshedAt.reset();
    m_taskCursor.reset();
}

SessionRefresh::~SessionRefresh() = default;

QCoro::Task<void> SessionRefresh::reloadTasksFromStart()
{
    if (!m_store.isSignedIn())
        co_return;
    QPointer<SessionStore> self = m_context.storePointer();
    m_taskCursor.reset();
    co_await requestRefresh(false, false);
    if (!self || m_store.source() != SessionSource::Account || m_lastRefreshedAt)
        co_return;
    co_await cancellableSleep(m_context.scheduler(), StoreTimings::reloadRetryMilliseconds, {});
    if (!self)
        co_return;
    co_await requestRefresh(false, false);
}

bool SessionRefresh::isRefreshing() const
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
    } catch (...) {
        logDroppedFailure("SessionRefresh: a refresh run");
    }
    job->finish();
}

} // namespace

QCoro::Task<void> SessionRefresh::requestRefresh(bool silent, bool related)
{
    QPointer<SessionStore> self = m_context.storePointer();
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
        auto job = m_context.newJob();
        m_refreshInFlight = job;
        runRefreshJob(job, currentSilent, currentRelated);
        co_await job->join();
        if (!self)
            co_return;
        // A run cancelled by a sign-out has lost its slot: the queue belongs to the run that
        // holds it now, which takes it when it ends.
        const bool holdsSlot = m_refreshInFlight == job;
        if (holdsSlot)
            m_refreshInFlight.reset();
        emit m_store.refreshFinished();
        if (!self || !holdsSlot)
            co_return;
        if (!m_refreshQueuedSilent)
            co_return;
        currentSilent = *m_refreshQueuedSilent;
        currentRelated = m_refreshQueuedRelated;
        m_refreshQueuedSilent.reset();
        m_refreshQueuedRelated = false;
    }
}

void SessionRefresh::runRefreshJob(std::shared_ptr<StoreJob> job, bool silent, bool related)
{
    QPointer<SessionStore> self = m_context.storePointer();
    const CancelToken token = job->token();
    runRefreshJobBody(
        self, job, [this, silent, related, token] { return refreshTasks(silent, related, token); });
}

bool SessionRefresh::canApplyRefresh(quint64 revision, bool related)
{
    if (m_store.taskCacheRevision() == revision && m_store.writeBusyCount() == 0)
        return true;
    if (!m_refreshQueuedSilent)
        m_refreshQueuedSilent = true;
    m_refreshQueuedRelated = related || m_refreshQueuedRelated;
    return false;
}

QCoro::Task<void> SessionRefresh::refreshTasks(bool silent, bool related, CancelToken cancel)
{
    QPointer<SessionStore> self = m_context.storePointer();
    if (m_store.source() != SessionSource::Account || !m_store.sessionToken()
        || m_store.writeBusyCount() != 0)
        co_return;
    const QString token = *m_store.sessionToken();
    const quint64 generation = m_store.authenticationGeneration();
    const auto stillCurrent = [&] {
        return self && !cancel.isCancelled() && m_store.source() == SessionSource::Account
            && m_store.sessionToken() == token && m_store.authenticationGeneration() == generation;
    };

    std::optional<ViewerReply> viewer;
    try {
        viewer = co_await m_context.api().fetchViewerReply(token, cancel, knownViewerAnswer());
    } catch (const TaskCancelled &) {
        co_return;
    } catch (...) {
        // The run goes on with the account it has.
        logDroppedFailure(
            "SessionRefresh: the viewer read (the run goes on with the account it has)");
    }
    if (!stillCurrent())
        co_return;
    if (viewer) {
        StoreChangeBatch batch(m_context);
        applyViewerReply(*viewer);
    }
    if (!m_store.isSignedIn())
        co_return;

    if (!silent && !m_isLoadingTasks) {
        m_isLoadingTasks = true;
        m_context.markChanged();
    }
    const auto endLoading = [&] {
        if (self && !silent && m_isLoadingTasks) {
            m_isLoadingTasks = false;
            m_context.markChanged();
        }
    };

    const quint64 revision = m_store.taskCacheRevision();
    const std::optional<qint64> cursor
        = m_store.remoteTasks().isEmpty() ? std::nullopt : m_taskCursor;
    const bool incremental = cursor.has_value();

    CancelSource projectsCancel;
    QMetaObject::Connection followCancel;
    if (CancelState *notifier = cancel.notifier()) {
        followCancel = QObject::connect(notifier, &CancelState::cancelRequested, &m_store,
                                        [projectsCancel]() mutable { projectsCancel.cancel(); });
    }
    const auto stopProjects = [&] {
        projectsCancel.cancel();
        QObject::disconnect(followCancel);
    };
    QCoro::Task<ProjectsReply> projectsTask = m_context.api().fetchProjects(
        token, false, projectsCancel.token(), knownProjectsAnswer());

    // The records' hashes tell which of them changed since the last run, and are kept for the
    // next one only when each task is built over its own previous copy: a store without tasks
    // (the run checks at its end that its tasks are still those) needs none.
    const bool hashRecords = !m_store.remoteTasks().isEmpty();
    // Nor does such a store hold a previous copy of any task: each task is built as the sync
    // reads its record (what a run applied before is compared with the records it left, so the
    // first run after one keeps its records).
    const std::shared_ptr<FirstSyncTasks> built = !hashRecords && !m_appliedRefresh
        ? std::make_shared<FirstSyncTasks>(m_context.clock().now())
        : nullptr;
    TaskSyncResult sync;
    std::exception_ptr syncFailure;
    try {
        sync = co_await m_context.api().fetchTasks(
            token, cursor, cancel, m_context.clock(), m_knownSyncPage,
            !incremental && m_appliedRefresh ? m_appliedRefresh->knownItems : nullptr, hashRecords,
            built);
    } catch (...) {
        syncFailure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!syncFailure && stillCurrent())
        keepSyncPage(sync);
    if (syncFailure) {
        stopProjects();
        if (stillCurrent()) {
            StoreChangeBatch batch(m_context);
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

    // A run that builds every task again does so beside the GUI thread; the store is checked
    // again below once it is done. What the store changed meanwhile (the directory or the
    // projects' figures landing) is built over again there, a few times at most, so that a
    // change landing at the wrong moment does not move the whole build onto the GUI thread.
    std::optional<PreparedTasks> prepared;
    for (int round = 0; round < maxPrepareRounds && reply && canApplyRefresh(revision, related);
         ++round) {
        prepared = co_await prepareTasks(sync, *reply, incremental);
        if (!self)
            co_return;
        if (!stillCurrent()) {
            endLoading();
            co_return;
        }
        // Tasks built as the sync read them are taken by one round: what moved since is made
        // on the GUI thread as the apply makes it after the last round.
        const FirstSyncTasks *taken = firstSyncTasks(sync);
        if (!prepared || preparedStands(*prepared, incremental) || (taken && taken->isTaken()))
            break;
    }

    {
        StoreChangeBatch batch(m_context);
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
        applyRefreshAnswers(std::move(sync), reply ? &*reply : nullptr, incremental,
                            std::move(prepared));
    }
    if (related && !m_store.projectsUnavailable())
        StoreContext::startDetached(m_context.areas().directory().reloadProjectMetrics(token));
    endLoading();
}

// The viewer answer last applied, what it read and the account it left.
struct SessionRefresh::KnownViewer
{
    QByteArray bytes;
    KelvraViewer viewer;
    std::optional<KelvraAccount> account;
};

void SessionRefresh::applyViewerReply(const ViewerReply &reply)
{
    if (reply.repeatsKnown ? !m_knownViewer : !reply.viewer)
        return;
    // Applying the same viewer over the account it left would leave that account as it is, with
    // nothing to save: the run saves at its end. (A save here, amid a load from the start, would
    // write the entry without its cursor, and again with it at the end.)
    if (reply.repeatsKnown && m_store.account() == m_knownViewer->account)
        return;
    const KelvraViewer viewer = reply.viewer ? *reply.viewer : m_knownViewer->viewer;
    const std::optional<KelvraAccount> before = m_store.account();
    m_context.areas().session().applyViewer(viewer);
    m_knownViewer.reset(new KnownViewer {reply.answerBytes, viewer, m_store.account()});
    // Likewise when the viewer left the account as it was.
    if (m_store.account() != before)
        m_context.areas().persistence().save();
}

QByteArray SessionRefresh::knownViewerAnswer() const
{
    return m_knownViewer ? m_knownViewer->bytes : QByteArray();
}

void SessionRefresh::keepSyncPage(const TaskSyncResult &sync)
{
    m_knownSyncPage = sync.source;
}

bool SessionRefresh::storeIsAsApplied() const
{
    return m_appliedRefresh && m_appliedRefresh->taskRevision == m_store.taskCacheRevision()
        && m_appliedRefresh->sameLists(m_store);
}

void SessionRefresh::takeStoreAsApplied()
{
    if (m_appliedRefresh)
        m_appliedRefresh->takeLists(m_store);
}

void SessionRefresh::forgetApplied()
{
    m_knownViewer.reset();
    m_knownSyncPage.reset();
    m_appliedRefresh.reset();
    m_lastProjects.reset();
    m_archiveRecords.reset();
    m_archiveKept.clear();
}

AnswerDigest SessionRefresh::knownProjectsAnswer() const
{
    return m_lastProjects ? m_lastProjects->answerDigest : AnswerDigest();
}

bool SessionRefresh::preparedTasksStand(const PreparedTasks &prepared, bool incremental) const
{
    return prepared.revision == m_store.taskCacheRevision() && prepared.incremental == incremental
        && prepared.account == m_store.account();
}

bool SessionRefresh::preparedStands(const PreparedTasks &prepared, bool incremental) const
{
    if (!preparedTasksStand(prepared, incremental))
        return false;
    // The pieces the apply would otherwise make again on the GUI thread: the fill from the
    // directory and the projects' decoration.
    if (prepared.people != m_store.directoryProfiles())
        return false;
    if (prepared.decorated) {
        SessionDirectory::Decoration decoration = m_context.areas().directory().decoration();
        const ProjectOptions &options = prepared.decorated->decoration.options;
        if (options.revision >= decoration.options.revision)
            decoration.options = options;
        if (!(decoration == prepared.decorated->decoration))
            return false;
    }
    return true;
}

void SessionRefresh::applyRefreshAnswers(TaskSyncResult sync, const ProjectsReply *answer,
                                         bool incremental, std::optional<PreparedTasks> prepared)
{
    // Tasks built beside the GUI thread stand only for the store as it still is.
    if (prepared && !preparedTasksStand(*prepared, incremental))
        prepared.reset();
    // An answer that repeats the bytes of the last one read stands for that one; another is
    // made into its projects here, once (or was, with the prepared tasks).
    std::optional<AnswerProjects> read;
    const AnswerProjects *reply = nullptr;
    if (answer && answer->repeatsKnown) {
        if (m_lastProjects && m_lastProjects->answerDigest == answer->answerDigest)
            reply = m_lastProjects.get();
        else
            prepared.reset();
    } else if (answer) {
        read = prepared && prepared->read ? std::move(prepared->read) : AnswerProjects::of(*answer);
        reply = &*read;
    }
    // Tasks built as the sync read them and taken by a prepared run that does not stand are
    // gone with it: the run is made again, as one that cannot apply is, rather than applied
    // without them.
    FirstSyncTasks *const built = firstSyncTasks(sync);
    if (built && built->isTaken() && !(prepared && reply)) {
        if (!m_refreshQueuedSilent)
            m_refreshQueuedSilent = true;
        return;
    }
    const QString today = ShanghaiCalendar::dayKey(m_context.clock().now());
    // Folded notes read in the interface language.
    const QString language = currentAppLocale().name();
    // A run that brings no task (incremental) or the very records of the last full run, lists
    // the same live tasks and the same projects as the last run, with nothing else changed
    // since, would rebuild exactly what is there: nothing is rebuilt and nobody is told of a
    // change. When the project lists alone have moved since (the metrics reload after a related
    // run replaces them), it would build the very tasks there are again, and the lists the last
    // run left, which are put back.
    const bool runStands = reply && m_appliedRefresh
        && m_appliedRefresh->matches(m_store, *reply, sync.aliveIds, today, language);
    const bool projectsMoved = runStands && !m_appliedRefresh->sameLists(m_store);
    // The records are hashed once for both questions below.
    const std::optional<QList<qsizetype>> changedRecords
        = runStands && !incremental ? changedRecordPositions(sync) : std::nullopt;
    const bool unchanged = runStands
        && (incremental ? sync.taskCount() == 0 : changedRecords && changedRecords->isEmpty());
    // A changed record left unread (its known item was not the one applied) is read first.
    if (changedRecords && !sync.unreadPositions().isEmpty()) {
        const QList<qsizetype> &unread = sync.unreadPositions();
        for (const qsizetype position : *changedRecords) {
            if (std::binary_search(unread.cbegin(), unread.cend(), position)) {
                sync.readUnread();
                break;
            }
        }
    }
    // A full run that repeats all but a few records of the last one, with nothing else
    // changed, builds those few again and changes the derived lists for them alone. When the
    // project lists moved since, those the last run left go back first: the home lists made
    // over them are kept while the tasks stay, so they stand again, and the few changes then
    // follow them where they stand rather than having them all built again. One change is told.
    StoreChangeBatch runBatch(m_context);
    const bool mayChangeFew
        = !unchanged && changedRecords && changedRecords->size() <= fewChangedLimit(sync);
    const bool putBackFirst = projectsMoved && mayChangeFew;
    if (putBackFirst)
        putBackAppliedProjects();
    const bool fewChanged = mayChangeFew && applyFewChangedRecords(sync, *reply, *changedRecords);
    if (unchanged || fewChanged) {
        // The same ids: the shared list of this run compares at once with the next one's.
        m_appliedRefresh->aliveIds = sync.aliveIds;
        StoreChangeBatch batch(m_context);
        m_context.areas().taskList().beginFoldUpdate();
        if (projectsMoved && !putBackFirst)
            putBackAppliedProjects();
        const TodayTask *archiveData = m_context.areas().taskList().archiveTasks()
            ? m_context.areas().taskList().archiveTasks()->constData()
            : nullptr;
        applyArchiveAndNotices(sync, true);
        // An archive made again reads the directory as a full run's does.
        if (m_context.areas().taskList().archiveTasks()
            && m_context.areas().taskList().archiveTasks()->constData() != archiveData
            && !m_store.directoryProfiles().isEmpty()) {
            const DirectoryIndex::Index index = DirectoryIndex::build(m_store.directoryProfiles());
            m_context.areas().taskList().changeArchiveTasks(
                [&index](TodayTask &task) { DirectoryIndex::fillTask(task, index); });
        }
        finishRun(sync);
        m_context.areas().taskList().endFoldUpdate();
        m_archiveKept = m_context.areas().taskList().archiveTasks().value_or(QList<TodayTask>());
        return;
    }

    // Everything is built again from every record.
    sync.readUnread();
    StoreChangeBatch batch(m_context);
    // A projects answer kept from an earlier run and not standing for this one goes before this
    // run builds anything.
    if (!answer || !answer->repeatsKnown)
        m_lastProjects.reset();
    // The project lists and the task list of one run rebuild the derived caches once; nothing
    // below waits.
    m_context.areas().taskList().beginFoldUpdate();
    // Each task built over its own previous copy: what the next run over the same records would
    // build again, so that such a run may keep it.
    bool builtInPlace = false;
    bool tasksFilled = false;
    {
        QList<TodayTask> merged;
        if (prepared && reply) {
            // Merged, linked, given the account's face and (when the store's people are still
            // those) filled from the directory already; folded too.
            merged = std::move(prepared->tasks);
            builtInPlace = prepared->builtInPlace;
            applyProjectsReply(*reply, merged, true, prepared->groups.get(),
                               prepared->decorated ? &*prepared->decorated : nullptr);
            m_context.areas().taskList().offerFold(std::move(prepared->fold));
            tasksFilled = prepared->filledFrom
                && *prepared->filledFrom == m_store.directoryProfiles();
        } else if (built) {
            merged = built->takeKept(sync.takenIds, sync.aliveIds);
        } else if (!incremental
                   && SyncMerge::refreshesInOrder(m_store.remoteTasks(), sync.tasks,
                                                  sync.aliveIds)) {
            builtInPlace = true;
            // The id index shares the list: let go of it so that the list is updated in place
            // rather than copied; the rebuild below makes it again.
            merged = m_context.areas().taskList().takeRemoteTasks();
            SyncMerge::refreshInPlace(merged, sync.tasks, m_context.clock());
        } else {
            merged = SyncMerge::mergeSyncedTasks(m_store.remoteTasks(), sync.tasks, sync.aliveIds,
                                                 incremental, m_context.clock());
        }
        if (!prepared || !reply) {
            if (reply)
                applyProjectsReply(*reply, merged);
            const KelvraAccount *account = m_store.account() ? &*m_store.account() : nullptr;
            for (TodayTask &task : merged)
                task.applyAccountAvatar(account);
        }
        // The store's list is left the only copy, so that the directory fills it in place.
        m_context.areas().taskList().setRemoteTasks(std::move(merged));
    }
    applyArchiveAndNotices(sync, false);
    if (!m_store.directoryProfiles().isEmpty())
        m_context.areas().directory().applyDirectoryPeople(m_store.directoryProfiles(),
                                                           tasksFilled);
    finishRun(sync);
    m_context.markChanged();
    // The records' hashes are kept for the next run; the records themselves are merged.
    QList<size_t> recordHashes;
    std::shared_ptr<const KnownTaskItems> knownItems;
    bool namesRecordProject = false;
    bool knownIdsAreTaskIds = false;
    if (reply && builtInPlace && m_store.remoteTasks().size() == sync.tasks.size()) {
        recordHashes.reserve(sync.tasks.size());
        for (qsizetype i = 0; i < sync.tasks.size(); ++i)
            recordHashes << sync.taskHash(i);
        if (sync.itemHashes.size() == sync.tasks.size()) {
            // Listed beside the GUI thread when the run's tasks were built there (from the same
            // records).
            QStringList ids = prepared && prepared->recordIds.size() == sync.tasks.size()
                ? std::move(prepared->recordIds)
                : recordIdsOf(sync.tasks);
            const QList<TodayTask> &tasks = m_store.remoteTasks();
            knownIdsAreTaskIds = true;
            for (qsizetype i = 0; knownIdsAreTaskIds && i < tasks.size(); ++i)
                knownIdsAreTaskIds = tasks.at(i).id() == ids.at(i);
            // Not made const: a run that changes a few records updates them in place.
            knownItems = std::make_shared<KnownTaskItems>(KnownTaskItems {
                sync.itemHashes, recordHashes, std::move(ids), sync.aliveIds, sync.aliveIdsHash,
                sync.itemSizes.size() == sync.itemHashes.size() ? sync.itemSizes
                                                                : QList<qint32>()});
        }
        namesRecordProject = prepared ? prepared->namesRecordProject
                                      : SessionRefresh::namesRecordProject(sync.tasks);
    }
    // The records are taken apart beside the GUI thread.
    OffThread::release(std::exchange(sync.tasks, {}));
    sync.taskHashes = {};
    m_context.areas().taskList().endFoldUpdate();
    m_archiveKept = m_context.areas().taskList().archiveTasks().value_or(QList<TodayTask>());
    const AnswerDigest projectsAnswer = reply ? reply->answerDigest : AnswerDigest();
    if (!reply || reply->answerDigest.isEmpty())
        m_lastProjects.reset();
    else if (read)
        m_lastProjects = std::make_unique<const AnswerProjects>(std::move(*read));
    // The last run's record may be the last holder of the lists the store held before: it is
    // taken apart beside the GUI thread, as is what the prepared run leaves.
    if (m_appliedRefresh)
        OffThread::release(std::move(m_appliedRefresh));
    if (prepared)
        OffThread::release(std::move(*prepared));
    if (reply) {
        m_appliedRefresh.reset(
            new AppliedRefresh {m_store.taskCacheRevision(),
                                ShanghaiCalendar::dayKey(m_context.clock().now()),
                                language,
                                sync.aliveIds,
                                projectsAnswer,
                                SessionRefreshStoreLists::of(m_store),
                                std::move(recordHashes),
                                std::move(knownItems),
                                namesRecordProject,
                                nullptr,
                                knownIdsAreTaskIds});
    } else {
        m_appliedRefresh.reset();
    }
}

void SessionRefresh::finishRun(const TaskSyncResult &sync)
{
    m_context.areas().session().setErrorMessage(std::nullopt);
    m_lastRefreshedAt = m_context.clock().now();
    if (sync.cursor && *sync.cursor > 0)
        m_taskCursor = sync.cursor;
    m_context.areas().persistence().save();
    m_context.areas().watches().rollShanghaiDay();
}

void SessionRefresh::applyArchiveAndNotices(const TaskSyncResult &sync, bool keepSameArchive)
{
    // The same archive records as last time, over the archive list that run left, are kept.
    const bool archiveKept = keepSameArchive && sync.archive && m_archiveRecords == sync.archive
        && m_context.areas().taskList().archiveTasks()
        && m_context.areas().taskList().archiveTasks()->constData() == m_archiveKept.constData()
        && m_context.areas().taskList().archiveTasks()->size() == m_archiveKept.size();
    if (sync.archive && !archiveKept) {
        QList<TodayTask> archive;
        archive.reserve(sync.archive->size());
        for (const KelvraTaskRecord &record : std::as_const(*sync.archive))
            archive << archiveTaskFromRecord(record);
        m_context.areas().taskList().setArchiveTasks(archive);
        m_archiveRecords = sync.archive;
        m_context.markChanged();
    }
    m_context.areas().watches().setScreenNotices(sync.screenNotices);
}

void SessionRefresh::applyRefreshFailure(const std::exception_ptr &failure, bool silent)
{
    try {
        std::rethrow_exception(failure);
    } catch (const TaskCancelled &) {
    } catch (const KelvraAPIError &error) {
        if (error.kind() == KelvraAPIError::Kind::Unauthorized) {
            m_store.clearSession();
            if (!silent)
                m_store.setErrorMessage(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先登录")));
        } else if (!silent) {
            const QString message = error.userMessage();
            m_store.setErrorMessage(
                message.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务没有刷新成功"))
                                  : message);
        }
    } catch (...) {
        if (!silent)
            m_store.setErrorMessage(
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务没有刷新成功")));
    }
}

TodayTask SessionRefresh::archiveTaskFromRecord(const KelvraTaskRecord &record) const
{
    return TodayTask::fromRecord(record, nullptr, m_context.clock())
        .applyingAccountAvatar(m_store.account() ? &*m_store.account() : nullptr);
}
