#pragma once

#include <QPointer>
#include <QWidget>

class FinanceDropdown;
class FinanceRecordDropdown;
class FinanceReportCalendarView;
class FormTextFieldRow;
class KelvraAnchoredPopover;
class KelvraFeedback;
class MenuFieldLabel;
class OverlayChromeHeader;
class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class ReceiptFormModel;
class MacSwitch;

// The record sheet: header, the three form sections, the hint with the reload button, and the
// footer's add, or delete and save, buttons; the allocation month picker lies over it while open.
// Rows are made afresh when the form's shape changes (direction, category entry, manual payer,
// allocation), and only refreshed otherwise, so a field being typed in keeps its focus.
class ReceiptFormSheet : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiptFormSheet(ReceiptFormModel *model, QWidget *parent = nullptr);
    ~ReceiptFormSheet() override;

    ReceiptFormModel *model() const { return m_model; }
    OverlayChromeHeader *header() const { return m_header; }
    QAbstractButton *primaryButton() const { return m_primary; }
    QAbstractButton *deleteButton() const { return m_delete; }
    KelvraFeedback *hintLine() const { return m_hint; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The rows by their title key ("金额", "备注", …), for tests.
    FormTextFieldRow *textRow(const QString &titleKey) const;
    FinanceDropdown *dropdown(const QString &titleKey) const;
    FinanceRecordDropdown *recordDropdown(const QString &titleKey) const;
    MacSwitch *allocationSwitch() const { return m_allocationSwitch; }
    MenuFieldLabel *allocationMonthsButton() const { return m_monthsButton; }
    FinanceReportCalendarView *allocationPicker() const { return m_picker; }
    QAbstractButton *reloadButton() const { return m_reload; }
    // Ask for the two confirmations; tests answer them through the model.
    void askReload();
    void askDelete();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString shapeKey() const;
    void rebuildForm();
    void refresh();
    void renderPicker();
    void openDatePicker();
    QWidget *amountSection();
    QWidget *linkSection();
    QWidget *counterpartySection();
    QWidget *readOnlyRow(const QString &titleKey, const QString &value, bool selectable);

    QPointer<ReceiptFormModel> m_model;
    OverlayChromeHeader *m_header;
    QScrollArea *m_scroll;
    QWidget *m_formHolder;
    QVBoxLayout *m_formLayout;
    QWidget *m_form = nullptr;
    KelvraFeedback *m_hint = nullptr;
    QAbstractButton *m_reload = nullptr;
    QAbstractButton *m_primary = nullptr;
    QAbstractButton *m_delete = nullptr;
    MacSwitch *m_allocationSwitch = nullptr;
    MenuFieldLabel *m_monthsButton = nullptr;
    MenuFieldLabel *m_dateButton = nullptr;
    QLabel *m_dateTitle = nullptr;
    QPointer<KelvraAnchoredPopover> m_datePopover;
    QWidget *m_pickerLayer = nullptr;
    FinanceReportCalendarView *m_picker = nullptr;
    QString m_shape;
    bool m_shownOnce = false;
};
