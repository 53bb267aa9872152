/*
 * Declares the widget that shows a finance model and gives other code access to its main parts
 * through getters. Most parts are plain Qt pointers, while the model is watched through a QPointer
 * and the record panel sits in an overlay slot. Rendering is split into the page, its floating
 * panels and the record panel, with a separate step for placing the panels.
 */
#pragma once

#include "MacOverlayHost.h"
#include "OverlaySlot.h"

#include <QPointer>
#include <QWidget>

class BlockingBusyCover;
class FinanceDropdown;
class FinanceLedgerCard;
class FinanceLedgerIcon;
class FinancePageModel;
class FinanceReportCalendarView;
class FinanceReportDatePicker;
class KelvraFeedback;
class PendingItemConfirmation;
class PlainSymbolButton;
class PressScaleButton;
class QLineEdit;
class QStackedWidget;
class ReceiptFormModel;

// The finance page in either placement: the sidebar page (title, dashboard and ledger sections)
// or the profile's ledger pane. Builds itself from its model and re-renders on its change; the
// search, filter and calendar panels float over the sections, the record sheet opens in an
// overlay panel.
class FinancePage : public QWidget
{
    Q_OBJECT
public:
    // Being explicit, it does not let a bare model pointer turn into a page unnoticed.
    explicit FinancePage(FinancePageModel *model, QWidget *parent = nullptr);
    ~FinancePage() override;

    // Returns null once the model has been destroyed, because m_model is a QPointer.
    FinancePageModel *model() const { return m_model; }
    FinanceLedgerCard *ledgerCard() const { return m_card; }
    KelvraFeedback *hintLine() const { return m_hint; }
    // Null until the panel has been built, as the member starts as nullptr; the same goes for the
    // filter panel, the calendar and the search field.
    QWidget *searchPanel() const { return m_searchPanel; }
    QWidget *filterPanel() const { return m_filterPanel; }
    FinanceReportCalendarView *calendarPanel() const { return m_calendar; }
    QLineEdit *searchField() const { return m_searchField; }
    // Asks the slot on every call, so no second pointer to the panel has to be kept in step.
    MacOverlayHost *recordPanel() const { return m_recordHost.panel(); }
    PendingItemConfirmation *deleteConfirmation() const { return m_confirmation; }
    PendingItemConfirmation *batchConfirmation() const { return m_batchConfirmation; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildSearchPanel();
    QWidget *buildFilterPanel();
    void render();
    void renderPanels();
    void renderRecordPanel();
    void placePanels();
    PressScaleButton *glassButton(const QString &symbol, const QString &labelKey,
                                  const QString &helpKey, QWidget *parent);

    QPointer<FinancePageModel> m_model;
    // Pointers declared without nullptr have no value until the constructor sets them, so nothing
    // may read them earlier.
    QWidget *m_host;
    QWidget *m_dashboardHeader = nullptr;
    QWidget *m_ledgerHeader = nullptr;
    PressScaleButton *m_addFromDashboard = nullptr;
    FinanceReportDatePicker *m_periodButton = nullptr;
    FinanceLedgerIcon *m_searchIcon;
    FinanceLedgerIcon *m_addIcon;
    KelvraFeedback *m_hint;
    QStackedWidget *m_sections;
    FinanceLedgerCard *m_card;
    QWidget *m_clickAway;
    QWidget *m_searchPanel = nullptr;
    QLineEdit *m_searchField = nullptr;
    PlainSymbolButton *m_searchClear = nullptr;
    QWidget *m_filterPanel = nullptr;
    FinanceDropdown *m_statusFilter = nullptr;
    FinanceDropdown *m_categoryFilter = nullptr;
    // The class keyword declares the type on the spot, as it is not among the forward declarations
    // above.
    class MenuFieldLabel *m_projectFilter = nullptr;
    QWidget *m_clearFilters = nullptr;
    FinanceReportCalendarView *m_calendar = nullptr;
    bool m_calendarForDashboard = false;
    BlockingBusyCover *m_cover;
    PendingItemConfirmation *m_confirmation;
    PendingItemConfirmation *m_batchConfirmation;
    OverlaySlot<MacOverlayHost> m_recordHost;
    // A plain pointer that does not become null when the form is destroyed, unlike m_model.
    ReceiptFormModel *m_shownForm = nullptr;
};
