#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class EmptyValueMark;
class FinanceLedgerDelegate;
class FinanceLedgerIcon;
class FinanceLedgerListModel;
class FinancePageModel;
class ProfileSelectAction;
class ProfileSelectBar;
class QListView;
class QStackedWidget;
struct AppReceiptRecord;

// The ledger card: the title "流水明细" with the filter, calendar and selection icons, the select
// bar while selecting, and the list of shown records (a list view over the page's rows with a
// painted delegate), or the empty mark.
class FinanceLedgerCard : public QWidget
{
    Q_OBJECT
public:
    explicit FinanceLedgerCard(FinancePageModel *model, QWidget *parent = nullptr);

    void render();
    QListView *list() const { return m_list; }
    FinanceLedgerListModel *listModel() const { return m_listModel; }
    FinanceLedgerIcon *filterIcon() const { return m_filterIcon; }
    FinanceLedgerIcon *calendarIcon() const { return m_calendarIcon; }
    FinanceLedgerIcon *selectIcon() const { return m_selectIcon; }
    ProfileSelectBar *selectBar() const { return m_selectBar; }
    ProfileSelectAction *batchDelete() const { return m_batchDelete; }
    // The row's context menu as it would open now; null when it would offer nothing.
    class QMenu *contextMenuFor(int row);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<FinancePageModel> m_model;
    FinanceLedgerIcon *m_filterIcon;
    FinanceLedgerIcon *m_calendarIcon;
    FinanceLedgerIcon *m_selectIcon;
    QWidget *m_barHolder;
    ProfileSelectBar *m_selectBar;
    ProfileSelectAction *m_batchDelete;
    QStackedWidget *m_stack;
    EmptyValueMark *m_empty;
    QListView *m_list;
    FinanceLedgerListModel *m_listModel;
    FinanceLedgerDelegate *m_delegate;
    // The id of the record under the last press.
    QString m_pressedId;
};
