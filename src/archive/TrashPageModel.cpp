/*
 * Builds the lists an archive pane shows for completed, terminated and deleted work. Tasks come
 * from the store: readKindTasks() copies them, then rederive() narrows them by project and name,
 * date span and phase in turn. Deleted records are fetched by reload() and enter through
 * setRows(). Filter setters store their value, recompute what depends on it, let
 * reconcileFilters() drop choices that no longer exist where needed, and emit changed() last. The
 * restore and deletion flows change rows through the same model, and an edit counter keeps an
 * overlapping load from undoing their work.
 */
#include "TrashPageModel.h"

#include "ArchiveDeletion.h"
#include "ArchiveOperations.h"
#include "ArchiveRestore.h"
#include "ArchiveSelection.h"
#include "Clock.h"
#include "DateTexts.h"
#include "DetachedTask.h"
#include "KelvraAccount.h"
#include "KitText.h"
#include "SessionStore.h"
#include "ShanghaiCalendar.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"
#include "TaskReads.h"

// The three helpers receive *this before m_rows and the members declared after it are constructed,
// so their constructors must not read the lists or filters. The store may be null: the pane then
// has no tasks and uses the system clock.
TrashPageModel::TrashPageModel(SessionStore *store, OpenTask onOpenTask, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_onOpenTask(std::move(onOpenTask))
    , m_selection(new ArchiveSelection(*this))
    , m_restore(new ArchiveRestore(*this))
    , m_deletion(new ArchiveDeletion(*this))
{
    m_dateMonth = DateTexts::startOfMonth(clock().now(), ShanghaiCalendar::timeZone());
    if (m_store) {
        m_generation = m_store->authenticationGeneration();
        connect(m_store, &SessionStore::changed, this, &TrashPageModel::storeChanged);
    }
    // The result is ignored because the first derivation is needed whatever the archive holds.
    readKindTasks();
    rederive(true);
}

TrashPageModel::~TrashPageModel() = default;

SessionStore *TrashPageModel::store() const
{
    return m_store;
}

const Clock &TrashPageModel::clock() const
{
    return m_store ? m_store->clock() : Clock::system();
}

bool TrashPageModel::isBusy() const
{
    return m_restore->isRestoring() || m_deletion->isPurging() || m_deletion->isDeletingTask();
}

QString TrashPageModel::busyLabel() const
{
    // Deletion wins when both flows run. The restore text is also what comes back when nothing
    // runs, so the label means something only while isBusy() is true.
    return kitText(m_deletion->isPurging() || m_deletion->isDeletingTask()
                       ? QT_TRANSLATE_NOOP("Kelvra", "正在删除")
                       : QT_TRANSLATE_NOOP("Kelvra", "正在恢复"));
}

// Counts are taken before any filter. A kind that is neither completed nor terminated gets the
// count of deleted records.
qsizetype TrashPageModel::kindCount(const QString &kind) const
{
    if (kind == ArchiveRules::completedKind)
        return m_completed.size();
    if (kind == ArchiveRules::terminatedKind)
        return m_terminated.size();
    return m_rows.size();
}

bool TrashPageModel::isRestorable(const AppTrashRecord &record) const
{
    return m_store && ArchiveRules::isRestorable(record, m_store->account());
}

ArchiveDeleter TrashPageModel::deleter(const AppTrashRecord &record) const
{
    return ArchiveRules::deleter(record,
                                 m_store ? m_store->directoryPeople() : QList<KelvraPerson>());
}

void TrashPageModel::storeChanged()
{
    if (!m_store)
        return;
    bool reset = false;
    // A new authentication generation means that the rows and pending actions belong to an earlier
    // session, even if the archive list happens to compare equal.
    if (m_store->authenticationGeneration() != m_generation) {
        m_generation = m_store->authenticationGeneration();
        resetForAccountChange();
        reset = true;
    }
    // The lists are read again only when the archive itself changed; the rights and the
    // directory the view shows may have changed all the same.
    if (readKindTasks() || reset) {
        rederive(true);
        reconcileFilters();
    }
    emit changed();
}

// Returns whether the archive differs from the last read. m_archiveRead makes the first call
// return true even for an empty archive, which would otherwise equal the empty m_archive.
bool TrashPageModel::readKindTasks()
{
    QList<TodayTask> archive
        = m_store ? m_store->taskReads().archiveTaskList() : QList<TodayTask>();
    if (m_archiveRead && archive == m_archive)
        return false;
    m_archiveRead = true;
    m_archive = std::move(archive);
    if (m_store) {
        m_completed = m_store->taskReads().completedArchiveTasks();
        m_terminated = m_store->taskReads().terminatedArchiveTasks();
    } else {
        m_completed.clear();
        m_terminated.clear();
    }
    return true;
}

// Each list feeds the next, so the order matters. If 10 completed tasks leave 6 after project and
// name and 4 after the date span, m_datedCount is 4 and the phase statistics cover those 4, even
// when the phase filter then shows only 1. For the deleted kind the task lists still derive from
// the completed tasks, but the selectable ids come from the records.
void TrashPageModel::rederive(bool kindTasksChanged)
{
    const QList<TodayTask> &kindTasks
        = m_kindFilter == ArchiveRules::terminatedKind ? m_terminated : m_completed;
    // The options follow the kind's tasks alone.
    if (kindTasksChanged)
        m_projectOptions = ArchiveRules::projectOptions(kindTasks);
    m_baseTasks = ArchiveRules::baseTasks(kindTasks, m_projectFilter, m_nameQuery);
    m_datedTasks = ArchiveRules::datedTasks(m_baseTasks, m_dateSpan);
    m_datedCount = m_datedTasks.size();
    m_phaseStats = ArchiveRules::phaseStats(m_datedTasks);
    m_visibleTasks = ArchiveRules::phaseTasks(m_datedTasks, m_phaseFilter);
    m_visibleRecords = ArchiveRules::visibleRecords(m_rows, m_dateSpan);
    m_selectableIds = isTaskKind() ? ArchiveRules::selectableTaskIds(m_visibleTasks)
                                   : ArchiveRules::recordIds(m_visibleRecords);
}

// The project is checked before the phase because dropping it rebuilds the phase statistics, and a
// phase missing under the old project may exist again under all projects. An empty phase means no
// phase filter. The selection is pruned again if a filter was dropped, since the selectable ids
// have then been rebuilt.
void TrashPageModel::reconcileFilters()
{
    m_selection->prune();
    bool again = false;
    if (m_projectFilter != ArchiveRules::allProjects
        && !m_projectOptions.contains(m_projectFilter)) {
        m_projectFilter = ArchiveRules::allProjects;
        again = true;
        rederive();
    }
    if (!m_phaseFilter.isEmpty()
        && std::none_of(m_phaseStats.cbegin(), m_phaseStats.cend(),
                        [this](const ArchiveTypeStat &stat) { return stat.id == m_phaseFilter; })) {
        m_phaseFilter.clear();
        again = true;
        rederive();
    }
    if (again)
        m_selection->prune();
}

// Clears the rows without setRows(), so m_visibleRecords keeps the old records until
// storeChanged() calls rederive() straight after. Call it only with that step following.
void TrashPageModel::resetForAccountChange()
{
    m_rows.clear();
    m_selection->exitSelectMode();
    m_restore->clearPending();
    m_deletion->clearPending();
}

void TrashPageModel::setKindFilter(const QString &kind)
{
    // An unknown kind is ignored, so m_kindFilter stays one of ArchiveRules::kinds().
    if (kind == m_kindFilter || !ArchiveRules::kinds().contains(kind))
        return;
    m_kindFilter = kind;
    m_selection->exitSelectMode();
    rederive(true);
    reconcileFilters();
    emit changed();
}

void TrashPageModel::setNameQuery(const QString &query)
{
    if (query == m_nameQuery)
        return;
    m_nameQuery = query;
    rederive();
    reconcileFilters();
    emit changed();
}

// A project that is not among m_projectOptions does not stick: reconcileFilters() puts allProjects
// back before changed() is emitted.
void TrashPageModel::setProjectFilter(const QString &project)
{
    if (project == m_projectFilter)
        return;
    m_projectFilter = project;
    rederive();
    reconcileFilters();
    emit changed();
}

void TrashPageModel::setPhaseFilter(const QString &phase)
{
    if (phase == m_phaseFilter)
        return;
    m_phaseFilter = phase;
    // Phase is the last filter, so the dated tasks and the statistics stay valid and only the
    // visible tasks are rebuilt.
    m_visibleTasks = ArchiveRules::phaseTasks(m_datedTasks, m_phaseFilter);
    if (isTaskKind())
        m_selectableIds = ArchiveRules::selectableTaskIds(m_visibleTasks);
    m_selection->prune();
    emit changed();
}

void TrashPageModel::setDateSpan(const ArchiveDateSpan &span)
{
    if (span == m_dateSpan)
        return;
    m_dateSpan = span;
    rederive();
    reconcileFilters();
    emit changed();
}

// Moves the month on show only; the date span and the lists stay as they are.
void TrashPageModel::setDateMonth(const QDateTime &month)
{
    if (month == m_dateMonth)
        return;
    m_dateMonth = month;
    emit changed();
}

void TrashPageModel::setProjectMenuOpen(bool open)
{
    if (open == m_projectMenuOpen)
        return;
    m_projectMenuOpen = open;
    emit changed();
}

void TrashPageModel::setDateMenuOpen(bool open)
{
    if (open == m_dateMenuOpen)
        return;
    m_dateMenuOpen = open;
    if (open) {
        // Opening the menu shows the month of the span's lower date, or the current month if there
        // is none. A lower date of 15 March opens on March, counted in Shanghai time. Closing
        // leaves the month alone.
        const std::optional<QDateTime> lower = m_dateSpan.lowerDate();
        m_dateMonth
            = DateTexts::startOfMonth(lower ? *lower : clock().now(), ShanghaiCalendar::timeZone());
    }
    emit changed();
}

QCoro::Task<void> TrashPageModel::reload()
{
    // The model or the store can be destroyed while the load is awaited, so both are held by
    // guarded pointers and tested afterwards.
    const QPointer<TrashPageModel> self(this);
    const QPointer<SessionStore> store = m_store;
    if (!store || m_isLoading || isBusy())
        co_return;
    const quint64 generation = store->authenticationGeneration();
    // With 4 edits noted here, a removeRecords() during the load makes 5 and the answer is
    // discarded.
    const quint64 edits = m_rowEdits;
    m_isLoading = true;
    emit changed();
    const Outcome<QList<AppTrashRecord>> outcome = co_await settle(store->archive().loadTrash());
    if (!self)
        co_return;
    // Cleared before the answer is judged: a discarded answer must also end the loading state, or
    // every later reload() would return at once.
    m_isLoading = false;
    // An answer read before a flow changed the rows would bring back what the flow removed.
    if (store && store->authenticationGeneration() == generation && m_rowEdits == edits) {
        if (outcome.succeeded()) {
            setRows(outcome.value());
            m_hint.clear();
        } else if (storeFailureOf(outcome.failure())) {
            // A failure that storeFailureOf() does not recognise leaves the earlier hint in place.
            m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
        }
    }
    emit changed();
}

void TrashPageModel::appeared()
{
    runDetached(reload(), "TrashPage: load");
}

void TrashPageModel::openTask(const TodayTask &task) const
{
    if (m_onOpenTask)
        m_onOpenTask(task);
}

void TrashPageModel::setHint(const QString &hint)
{
    m_hint = hint;
}

// Only the record lists depend on the rows, so the task lists are not derived again. No signal is
// emitted here.
void TrashPageModel::setRows(QList<AppTrashRecord> rows)
{
    ++m_rowEdits;
    m_rows = std::move(rows);
    m_visibleRecords = ArchiveRules::visibleRecords(m_rows, m_dateSpan);
    if (!isTaskKind())
        m_selectableIds = ArchiveRules::recordIds(m_visibleRecords);
}

// Goes through setRows() so that the removal counts as an edit and a running load cannot bring the
// records back.
void TrashPageModel::removeRecords(const QSet<QString> &ids)
{
    QList<AppTrashRecord> rows = m_rows;
    ArchiveRules::removeTrashRecordsInIdSet(rows, ids);
    setRows(std::move(rows));
}

// setHint(), setRows() and removeRecords() are silent, so a flow can combine them and update the
// view once with this call.
void TrashPageModel::notify()
{
    emit changed();
}
