#pragma once

#include "FinanceDashboardData.h"
#include "FinanceLedgerChain.h"
#include "FinanceLedgerRules.h"
#include "FinanceReportSelection.h"

#include <QObject>
#include <QSet>

// The ledger of the finance page: its filters, period and basis, the three panels over it, the
// selection, and the records it shows, worked out once per change of their inputs. Emits
// `changed` once per change.
class FinanceLedgerModel : public QObject
{
    Q_OBJECT
public:
    explicit FinanceLedgerModel(bool standalone, QObject *parent = nullptr);

    // What the page hands over: the records, their context, the history start and now.
    // `checkProject`: a project filter that no record carries is dropped (after a load); the
    // rows emptied for a change of rights keep it, for the load that follows.
    void setRows(const QList<AppReceiptRecord> &rows, bool checkProject = true);
    void setContext(const FinanceLedgerChain::Context &context);
    void setHistory(const std::optional<QDateTime> &historyStart, const QDateTime &now);
    // Back to the page's initial filters, period, panels and selection.
    void reset();

    const FinanceLedgerFilters &filters() const { return m_filters; }
    // The moment the periods and the report are worked out for.
    const QDateTime &now() const { return m_now; }
    const FinanceReportSelection &period() const { return m_period; }
    // The period also moves the day span (all: none; else its clamped days).
    void setPeriod(const FinanceReportSelection &period);
    void setBasis(FinanceBasis basis);
    void setStatus(const QString &status);
    // The status dropdown's option: "全部" stores "", "收入" stores "已收".
    void pickStatusOption(const QString &option);
    void setCategory(const QString &category);
    void setProject(const QString &projectKey);
    void setQuery(const QString &query);
    void setSpan(const ArchiveDateSpan &span);
    // Project and status emptied, all categories; search, period and basis stay.
    void clearFilters();
    bool filtersActive() const;

    bool isAllocatedView() const { return m_allocatedView; }
    const FinanceDashboardData &reportData() const { return m_reportData; }
    const FinanceLedgerChain &chain() const { return m_chain; }
    // The shown records as indices into chain().rows(), and as records.
    const QList<qsizetype> &visibleIndices() const { return m_visible; }
    QList<AppReceiptRecord> visibleRows() const;
    QList<FinanceProjectOption> projectFilterOptions() const;
    QStringList categoryFilterOptions() const;
    // The cents a row shows: the period's share in the allocated view, else its own.
    qint64 shownCents(const AppReceiptRecord &record) const;

    // Panels: at most one of search, filters and calendar is open.
    bool searchOpen() const { return m_searchOpen; }
    bool filtersOpen() const { return m_filtersOpen; }
    bool calendarOpen() const { return m_calendarOpen; }
    void toggleSearch();
    void toggleFilters();
    void toggleCalendar();
    void setCalendarOpen(bool open);
    void closePopovers();

    bool isSelecting() const { return m_selecting; }
    bool isSelected(const QString &id) const { return m_selectedIds.contains(id); }
    void setSelecting(bool selecting);
    void endSelection();
    void toggleSelection(const AppReceiptRecord &record);
    void toggleSelectAll();
    // Shown, not derived and selected, in ledger order.
    const QStringList &visibleSelectedIds() const { return m_visibleSelected; }
    bool allSelectableSelected() const;
    bool hasSelectable() const { return m_selectableCount > 0; }
    bool pendingBatchDelete() const { return m_pendingBatchDelete; }
    void setPendingBatchDelete(bool pending);
    // After a deletion: the gone ids leave the selection; with `keepOnly`, only those stay.
    void forgetSelected(const QStringList &ids);
    void keepSelectedAmong(const QSet<QString> &ids);
    // Deletions lock the selection.
    void setLocked(bool locked);

signals:
    void changed();

private:
    void relist();
    void rebuildReport();
    void filterChanged(bool dropsProject);
    void dropUnknownProject();

    bool m_standalone;
    FinanceLedgerChain m_chain;
    FinanceLedgerFilters m_filters;
    FinanceReportSelection m_period;
    QDateTime m_now;
    bool m_allocatedView = false;
    FinanceDashboardData m_reportData;
    bool m_reportValid = false;
    QList<qsizetype> m_visible;
    QStringList m_visibleSelected;
    qsizetype m_selectableCount = 0;
    bool m_searchOpen = false;
    bool m_filtersOpen = false;
    bool m_calendarOpen = false;
    bool m_selecting = false;
    QSet<QString> m_selectedIds;
    bool m_pendingBatchDelete = false;
    bool m_locked = false;
};
