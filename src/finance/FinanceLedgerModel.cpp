/*
 * Holds the ledger's filters, period, open panels and selection, and turns them into the list of
 * visible record indices. A change that affects the list is stored first, then rebuildReport
 * refreshes the period's table if needed, relist filters the records and recounts the selection,
 * and changed() goes out last. The order matters because relist reads the view flag and the
 * amounts that rebuildReport sets, and listeners read the results of both. Filter changes go
 * through filterChanged, which also ends the selection.
 */
#include "FinanceLedgerModel.h"

#include "ShanghaiCalendar.h"

FinanceLedgerModel::FinanceLedgerModel(bool standalone, QObject *parent)
    : QObject(parent)
    , m_standalone(standalone)
{
    m_filters.standalone = standalone;
}

void FinanceLedgerModel::setRows(const QList<AppReceiptRecord> &rows, bool checkProject)
{
    m_chain.setRows(rows);
    // The table is summed from the rows, so new rows outdate it even when the filters stay the
    // same.
    m_reportValid = false;
    const QString project = m_filters.project;
    if (checkProject)
        dropUnknownProject();
    // A reload normally keeps the selection. Only when the filtered project has vanished, and the
    // list therefore widens to other projects, is it dropped.
    if (project != m_filters.project) {
        m_selecting = false;
        m_selectedIds.clear();
        m_pendingBatchDelete = false;
    }
    rebuildReport();
    relist();
    emit changed();
}

void FinanceLedgerModel::setContext(const FinanceLedgerChain::Context &context)
{
    if (!m_chain.setContext(context))
        return;
    relist();
    emit changed();
}

void FinanceLedgerModel::setHistory(const std::optional<QDateTime> &historyStart,
                                    const QDateTime &now)
{
    // Only the calendar day counts: a second call at 10:00 after one at 09:00 just stores the
    // time, while the first call after midnight in Shanghai rebuilds the report and the list.
    const bool dayChanged = !m_now.isValid()
        || ShanghaiCalendar::localDate(m_now) != ShanghaiCalendar::localDate(now);
    m_now = now;
    if (m_filters.historyStart == historyStart && !dayChanged)
        return;
    m_filters.historyStart = historyStart;
    m_reportValid = false;
    rebuildReport();
    relist();
    emit changed();
}

void FinanceLedgerModel::reset()
{
    // The history start comes from setHistory and is not a choice made in the filters, so it
    // survives the reset, as do the rows and the current time.
    const std::optional<QDateTime> history = m_filters.historyStart;
    m_filters = FinanceLedgerFilters();
    m_filters.standalone = m_standalone;
    m_filters.historyStart = history;
    m_period = FinanceReportSelection::initial(m_now);
    m_reportValid = false;
    m_searchOpen = m_filtersOpen = m_calendarOpen = false;
    m_selecting = false;
    m_selectedIds.clear();
    m_pendingBatchDelete = false;
    rebuildReport();
    relist();
    emit changed();
}

void FinanceLedgerModel::rebuildReport()
{
    // Worked out on every call, even when the table stays. Outside the allocated view an outdated
    // table keeps its false flag and is rebuilt on the next switch to that view.
    m_allocatedView = FinanceLedgerRules::isAllocatedView(m_filters);
    // Only the allocated view reads the period's table; it is made again only when the rows,
    // the period, the history or the day changed.
    if (!m_allocatedView || m_reportValid)
        return;
    m_reportValid = true;
    const FinanceInterval interval = m_period.clampedInterval(m_filters.historyStart, m_now);
    m_reportData = FinanceDashboardData::buildFromHistory(
        m_chain.rows(), interval, m_filters.historyStart, m_now, FinanceBasis::Allocated);
}

void FinanceLedgerModel::relist()
{
    // Selected ids can belong to records the filters hide, so m_visibleSelected holds just the
    // visible ones. With five visible rows, one of them derived, and two selected, the counts are
    // four selectable and two selected.
    m_visible = m_chain.visible(m_filters, m_allocatedView, m_reportData.reportedAmounts);
    m_visibleSelected.clear();
    m_selectableCount = 0;
    for (const qsizetype index : std::as_const(m_visible)) {
        const AppReceiptRecord &row = m_chain.rows().at(index);
        if (row.derived)
            continue;
        ++m_selectableCount;
        if (m_selectedIds.contains(row.id))
            m_visibleSelected << row.id;
    }
}

QList<AppReceiptRecord> FinanceLedgerModel::visibleRows() const
{
    QList<AppReceiptRecord> rows;
    rows.reserve(m_visible.size());
    for (const qsizetype index : m_visible)
        rows << m_chain.rows().at(index);
    return rows;
}

QList<FinanceProjectOption> FinanceLedgerModel::projectFilterOptions() const
{
    return FinanceLedgerRules::projectFilterOptions(m_chain.rows(), m_chain.projectTitles());
}

QStringList FinanceLedgerModel::categoryFilterOptions() const
{
    return FinanceLedgerRules::categoryFilterOptions(m_chain.rows());
}

qint64 FinanceLedgerModel::shownCents(const AppReceiptRecord &record) const
{
    // A record without an entry in the period's table shows 0 here, not its full amount.
    if (m_allocatedView)
        return m_reportData.reportedAmounts.value(record.id, 0);
    return record.centsAmount();
}

void FinanceLedgerModel::filterChanged(bool dropsProject)
{
    // The selection ends before the list changes, so that a pending batch delete cannot carry over
    // to a different set of rows.
    m_selecting = false;
    m_selectedIds.clear();
    m_pendingBatchDelete = false;
    if (dropsProject)
        dropUnknownProject();
    rebuildReport();
    relist();
    emit changed();
}

void FinanceLedgerModel::dropUnknownProject()
{
    // An empty key means no project filter. The key is checked against all loaded records, not
    // just the visible ones, so a project hidden by another filter stays chosen.
    if (!m_filters.project.isEmpty() && !m_chain.hasProjectKey(m_filters.project))
        m_filters.project.clear();
}

void FinanceLedgerModel::setPeriod(const FinanceReportSelection &period)
{
    const bool periodChanged = !(period == m_period);
    m_period = period;
    if (periodChanged)
        m_reportValid = false;
    ArchiveDateSpan span;
    // The All unit leaves the span empty. Otherwise the end moves back one day, since the span
    // includes its last day: an interval from 1 March to 1 April becomes 1 to 31 March.
    if (period.unit != FinanceReportUnit::All) {
        const FinanceInterval interval = period.clampedInterval(m_filters.historyStart, m_now);
        span.start = interval.start;
        span.end = ShanghaiCalendar::addDays(interval.end, -1);
    }
    // Compared apart from the period, because setSpan or a moved history start can make the span
    // differ while the period is the same.
    const bool spanChanged = !(span == m_filters.span);
    m_filters.span = span;
    if (!periodChanged && !spanChanged)
        return;
    // Other dates list other records, so the selection ends; a new period with an unchanged span
    // only recalculates and keeps it.
    if (spanChanged) {
        filterChanged(false);
        return;
    }
    rebuildReport();
    relist();
    emit changed();
}

void FinanceLedgerModel::setBasis(FinanceBasis basis)
{
    if (m_filters.basis == basis)
        return;
    // Unlike a filter change, a new basis keeps the selection; relist only recounts which selected
    // records are still visible.
    m_filters.basis = basis;
    rebuildReport();
    relist();
    emit changed();
}

void FinanceLedgerModel::setStatus(const QString &status)
{
    if (m_filters.status == status)
        return;
    m_filters.status = status;
    filterChanged(true);
}

void FinanceLedgerModel::pickStatusOption(const QString &option)
{
    setStatus(FinanceLedgerRules::statusFromOption(option));
}

void FinanceLedgerModel::setCategory(const QString &category)
{
    if (m_filters.category == category)
        return;
    m_filters.category = category;
    filterChanged(false);
}

void FinanceLedgerModel::setProject(const QString &projectKey)
{
    if (m_filters.project == projectKey)
        return;
    // A key that no record has is cleared again in filterChanged, which leaves the ledger without
    // a project filter.
    m_filters.project = projectKey;
    filterChanged(true);
}

void FinanceLedgerModel::setQuery(const QString &query)
{
    if (m_filters.query == query)
        return;
    m_filters.query = query;
    filterChanged(false);
}

void FinanceLedgerModel::setSpan(const ArchiveDateSpan &span)
{
    if (m_filters.span == span)
        return;
    m_filters.span = span;
    filterChanged(false);
}

void FinanceLedgerModel::clearFilters()
{
    // Query, date span and basis do not count as filters here: they neither make this call act nor
    // are cleared by it.
    if (!filtersActive())
        return;
    m_filters.project.clear();
    m_filters.status.clear();
    m_filters.category = FinanceLedgerFilters::allCategories();
    filterChanged(true);
}

bool FinanceLedgerModel::filtersActive() const
{
    return !m_filters.project.isEmpty() || !m_filters.status.isEmpty()
        || m_filters.category != FinanceLedgerFilters::allCategories();
}

void FinanceLedgerModel::toggleSearch()
{
    // Read before all three are closed, so a second toggle closes the panel. With the calendar
    // open, the first call closes it and opens the search.
    const bool open = m_searchOpen;
    m_searchOpen = m_filtersOpen = m_calendarOpen = false;
    m_searchOpen = !open;
    emit changed();
}

void FinanceLedgerModel::toggleFilters()
{
    const bool open = m_filtersOpen;
    m_searchOpen = m_filtersOpen = m_calendarOpen = false;
    m_filtersOpen = !open;
    emit changed();
}

void FinanceLedgerModel::toggleCalendar()
{
    const bool open = m_calendarOpen;
    m_searchOpen = m_filtersOpen = m_calendarOpen = false;
    m_calendarOpen = !open;
    emit changed();
}

void FinanceLedgerModel::setCalendarOpen(bool open)
{
    if (m_calendarOpen == open)
        return;
    // The search and filter panels keep their state here, unlike in toggleCalendar.
    m_calendarOpen = open;
    emit changed();
}

void FinanceLedgerModel::closePopovers()
{
    if (!m_searchOpen && !m_filtersOpen && !m_calendarOpen)
        return;
    m_searchOpen = m_filtersOpen = m_calendarOpen = false;
    emit changed();
}

void FinanceLedgerModel::setSelecting(bool selecting)
{
    if (m_selecting == selecting)
        return;
    m_selecting = selecting;
    // The listed rows stay the same, so relist is not run and the visible selection has to be
    // emptied by hand.
    if (!selecting) {
        m_selectedIds.clear();
        m_pendingBatchDelete = false;
        m_visibleSelected.clear();
    }
    emit changed();
}

void FinanceLedgerModel::endSelection()
{
    // Also acts when the mode is already off but ids or a pending delete remain.
    if (!m_selecting && m_selectedIds.isEmpty() && !m_pendingBatchDelete)
        return;
    m_selecting = false;
    m_selectedIds.clear();
    m_pendingBatchDelete = false;
    m_visibleSelected.clear();
    emit changed();
}

void FinanceLedgerModel::toggleSelection(const AppReceiptRecord &record)
{
    if (!m_selecting || m_locked || record.derived)
        return;
    // remove() returns false when the id was not selected, and only then is it inserted.
    if (!m_selectedIds.remove(record.id))
        m_selectedIds.insert(record.id);
    relist();
    emit changed();
}

bool FinanceLedgerModel::allSelectableSelected() const
{
    // Without the count test an empty list, or one of derived records only, would pass as fully
    // selected.
    return m_selectableCount > 0 && m_visibleSelected.size() == m_selectableCount;
}

void FinanceLedgerModel::toggleSelectAll()
{
    if (m_locked)
        return;
    // Decided once, before the loop changes anything. With three of four selected, all four become
    // selected, and the next call clears them; selected records that are hidden are left alone.
    const bool all = allSelectableSelected();
    for (const qsizetype index : std::as_const(m_visible)) {
        const AppReceiptRecord &row = m_chain.rows().at(index);
        if (row.derived)
            continue;
        if (all)
            m_selectedIds.remove(row.id);
        else
            m_selectedIds.insert(row.id);
    }
    relist();
    emit changed();
}

void FinanceLedgerModel::setPendingBatchDelete(bool pending)
{
    if (m_pendingBatchDelete == pending)
        return;
    m_pendingBatchDelete = pending;
    emit changed();
}

void FinanceLedgerModel::forgetSelected(const QStringList &ids)
{
    for (const QString &id : ids)
        m_selectedIds.remove(id);
    // Refreshes the visible selection and its count; selection mode stays on even when no id is
    // left.
    relist();
    emit changed();
}

void FinanceLedgerModel::keepSelectedAmong(const QSet<QString> &ids)
{
    // Ids outside the given set are dropped and none are added: a, b, c kept among b, c, d leaves
    // b and c.
    m_selectedIds.intersect(ids);
    relist();
    emit changed();
}

void FinanceLedgerModel::setLocked(bool locked)
{
    // Stops toggleSelection and toggleSelectAll, while the mode and the filters can still change;
    // no changed() is emitted.
    m_locked = locked;
}
