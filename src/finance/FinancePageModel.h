#pragma once

#include "AccountProject.h"
#include "AppReceiptRecord.h"
#include "FinanceDashboardData.h"
#include "FinanceReportSelection.h"
#include "PageContext.h"
#include "PageModel.h"
#include "StaffPermissions.h"

#include <QDate>
#include <QLocale>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class DirectoryReload;
class FinanceDashboardModel;
class FinanceDeletion;
class FinanceLedgerModel;
class ReceiptFormModel;
class SessionStore;

// The finance page: the records of its last accepted load, its section (dashboard or ledger),
// the dashboard period, the hint line, the record panels with their sheet, and the ledger and
// deletion flows. The sidebar page and the profile's ledger-only pane are separate instances.
// Only the latest load reaches the page, never across an account change; losing the finance
// right empties it. Emits `changed` once per change.
class FinancePageModel : public PageModel
{
    Q_OBJECT
public:
    enum class Section { Dashboard, Ledger };
    // Which period the open calendar panel serves, and how.
    struct CalendarSetup
    {
        FinanceReportSelection selection;
        QList<FinanceReportUnit> units;
        bool allowsAll = true;
        bool allowsFuture = false;
        bool servesDashboard = false;
    };

    // The sidebar page.
    FinancePageModel(const PageContext &context, QObject *parent = nullptr);
    FinancePageModel(const PageContext &context, bool standalone, QObject *parent = nullptr);
    // The profile pane's ledger alone.
    static FinancePageModel *initForProfilePane(const PageContext &context,
                                                QObject *parent = nullptr);
    ~FinancePageModel() override;

    void resetToDefaults() override;
    const Clock &clock() const { return *m_context.clock; }

    bool isStandalone() const { return m_standalone; }
    const QList<AppReceiptRecord> &rows() const { return m_rows; }
    // A key or the service's own text; empty for none.
    const QString &hint() const { return m_hint; }
    bool isLoading() const { return m_isLoading; }
    Section section() const { return m_section; }
    // The dashboard shows on the sidebar page only.
    bool showsDashboard() const { return m_standalone && m_section == Section::Dashboard; }
    const std::optional<QDateTime> &historyStart() const { return m_historyStart; }
    const FinanceReportSelection &dashboardSelection() const { return m_dashboardSelection; }
    // The dashboard period's figures on the allocated basis.
    FinanceDashboardData dashboardData() const;

    bool canEditLedger() const;
    bool canDeleteEntries() const;
    bool showsAmounts() const;
    bool canSeeLedger() const;

    FinanceLedgerModel &ledger() const { return *m_ledger; }
    // The dashboard section's model; null on the profile pane.
    FinanceDashboardModel *dashboard() const { return m_dashboard; }
    FinanceDeletion &deletion() const { return *m_deletion; }

    QCoro::Task<void> load();
    // The page came on screen or went: a load runs while it shows.
    void appeared();
    void disappeared();

    void addFromDashboard();
    void openLedger();
    void backToDashboard();
    // A dashboard figure's jump: its status and, for period figures, the period's interval.
    void showLedger(const QString &status, const std::optional<FinanceInterval> &interval);
    // The calendar panel: which period it serves, and its pick.
    CalendarSetup calendarSetup() const;
    void applyCalendarSelection(const FinanceReportSelection &selection);

    // The add icon: every panel closed, the new-record sheet from the status filter.
    void beginCreatingReceipt();
    bool canAdd() const;
    void tapRecord(const AppReceiptRecord &record);
    void openRecord(const AppReceiptRecord &record);
    bool isCreatingReceipt() const { return m_isCreatingReceipt; }
    const std::optional<AppReceiptRecord> &editing() const { return m_editing; }
    // The open sheet's model; null without one.
    ReceiptFormModel *form() const { return m_form; }
    void closeNewRecordPanel();
    void closeRecordSheet();
    bool recordSheetCanClose() const { return !m_receiptIsWorking; }
    void setReceiptWorking(bool working);

signals:
    void changed();

private:
    QCoro::Task<void> newRecordSaved();
    QCoro::Task<void> finishRecordSheet();
    void storeChanged();
    void permissionsChanged();
    void accountChanged();
    void clearForGate();
    void setRows(QList<AppReceiptRecord> rows, bool checkProject = true);
    void readContext();
    void openForm();
    void closeForm();
    void busyChanged();
    std::optional<QDateTime> organizationCreatedAt() const;

    PageContext m_context;
    QPointer<SessionStore> m_store;
    bool m_standalone;
    QList<AppReceiptRecord> m_rows;
    QString m_hint;
    bool m_isLoading = false;
    quint64 m_loadTicket = 0;
    // The ticket of the load that started as the page appeared, while it runs.
    std::optional<quint64> m_appearedLoad;
    std::optional<quint64> m_cancelledLoad;
    Section m_section = Section::Dashboard;
    FinanceReportSelection m_dashboardSelection;
    std::optional<QDateTime> m_historyStart;
    bool m_isCreatingReceipt = false;
    std::optional<AppReceiptRecord> m_editing;
    bool m_receiptIsWorking = false;
    ReceiptFormModel *m_form = nullptr;
    quint64 m_accountGeneration = 0;
    std::optional<StaffPermissions> m_permissions;
    QList<AccountProject> m_projects;
    QLocale m_contextLocale;
    bool m_contextAmountRight = false;
    QDate m_contextDay;
    FinanceLedgerModel *m_ledger;
    FinanceDeletion *m_deletion;
    DirectoryReload *m_reload = nullptr;
    FinanceDashboardModel *m_dashboard = nullptr;
};
