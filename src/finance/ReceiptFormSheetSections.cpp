/*
 * Builds the rows of the three sections for the state the model has at that moment; rebuildForm()
 * calls the builders again for each new shape. Signals of the input rows lead to the model's
 * setters. The object names, a prefix plus a title key, are what refresh() later uses to find the
 * rows, so names and lookups must change together. Many rows start without their value or options,
 * which refresh() fills in right after the build.
 */
#include "ReceiptFormSheet.h"
#include "ReceiptFormSheetRows.h"

#include "DateTexts.h"
#include "DeleteIrreversibleMessage.h"
#include "DetachedTask.h"
#include "FinanceDropdown.h"
#include "FinanceRecordDropdown.h"
#include "FinanceReportCalendarView.h"
#include "FinanceWords.h"
#include "FormSection.h"
#include "FormTextFieldRow.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraDeadlinePopover.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitButton.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitText.h"
#include "Localizer.h"
#include "MacSwitch.h"
#include "MenuFieldLabel.h"
#include "OverlayChromeHeader.h"
#include "Palette.h"
#include "PendingItemConfirmation.h"
#include "PressScaleButton.h"
#include "ReceiptFormModel.h"
#include "ShanghaiCalendar.h"
#include "ShapePaths.h"
#include "TaskSurfaceCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

// The sheet's sections: amounts, links and the counterparty.

QWidget *ReceiptFormSheet::readOnlyRow(const QString &titleKey, const QString &value,
                                       bool selectable)
{
    // The row starts without a parent; addRows() later hands it to the section's card.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *title = new QLabel(kitText(titleKey), row);
    title->setFont(KelvraFonts::system(13, QFont::Medium));
    QPalette muted = title->palette();
    muted.setColor(QPalette::WindowText, Palette::mutedInkColor());
    title->setPalette(muted);
    layout->addWidget(title);
    layout->addStretch(1);
    auto *text = new QLabel(value, row);
    text->setObjectName(QStringLiteral("receiptReadOnly-") + titleKey);
    // Notes and numbers are shown exactly as stored; with the label's default format, a text like
    // "<b>1</b>" would be taken for markup.
    text->setTextFormat(Qt::PlainText);
    text->setFont(KelvraFonts::system(13, QFont::Medium));
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Lets the user mark and copy the value, which the callers ask for with the record number and
    // the plan note but not with the planned date.
    if (selectable)
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);
    return row;
}

// Builds the amount rows from top to bottom, so the order in which they join the list is the order
// on screen. Besides returning the section, it sets the four member pointers that refresh() uses
// for the date and allocation rows.
QWidget *ReceiptFormSheet::amountSection()
{
    const ReceiptFormState &state = m_model->state();
    const ReceiptFormRights &rights = m_model->rights();
    auto *section = new FormSection(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "收支信息")));
    QList<QWidget *> rows;
    // The first row depends on the record: a new one lets the user pick the direction, a derived
    // one shows its plan's note, and any other shows its number. The later branches may read
    // state.row because this test has ruled out an empty one.
    if (!state.row) {
        auto *direction
            = new FinanceDropdown(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "收支")),
                                  QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选择收支方向")),
                                  ReceiptSheetRows::rowHeight, KelvraTextRole::Caption);
        direction->setObjectName(QStringLiteral("receiptDropdown-收支"));
        // These two options are fixed and set once; the current choice comes from refresh().
        direction->setOptions({QStringLiteral("收入"), QStringLiteral("支出")});
        connect(direction, &FinanceDropdown::picked, m_model, &ReceiptFormModel::pickDirection);
        rows << direction;
    } else if (state.isDerived()) {
        rows << readOnlyRow(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "收款计划")),
                            state.row->note, true);
    } else {
        rows << readOnlyRow(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "流水编号")),
                            state.row->number, true);
    }
    // Without the right to see amounts the row is not made at all, so refresh() finds no "金额" row
    // and writes the sum nowhere. With that right but without the right to edit, the row is made
    // and disabled.
    if (rights.showsAmount) {
        auto *amount = new FormTextFieldRow(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "金额")),
                                            QStringLiteral("0.00"));
        amount->setObjectName(QStringLiteral("receiptText-金额"));
        // Filled before the connection is made, so the starting text cannot come back to the model
        // as an edit.
        amount->setText(state.amountText);
        amount->setEnabled(rights.canEditAmount);
        connect(amount, &FormTextFieldRow::textEdited, m_model, &ReceiptFormModel::setAmountText);
        rows << amount;
    }
    auto *status = new FinanceDropdown(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "状态")),
                                       QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选择收付状态")),
                                       ReceiptSheetRows::rowHeight, KelvraTextRole::Caption);
    status->setObjectName(QStringLiteral("receiptDropdown-状态"));
    status->setOptions(ReceiptFormRules::statusOptions(state));
    // A derived record shows its status but does not let it be changed here.
    status->setEnabled(!state.isDerived());
    connect(status, &FinanceDropdown::picked, m_model, &ReceiptFormModel::pickStatus);
    rows << status;

    auto *dateRow = new QWidget;
    auto *dateLayout = new QHBoxLayout(dateRow);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    dateLayout->setSpacing(12);
    // The title's wording depends on the state, so the label is kept in a member and refresh() can
    // change it without a rebuild.
    m_dateTitle = ReceiptSheetRows::rowTitle(ReceiptFormRules::dateTitle(state), dateRow);
    dateLayout->addWidget(m_dateTitle, 1);
    m_dateButton = new MenuFieldLabel(QString(), KelvraTextRole::Caption, false, false, dateRow);
    m_dateButton->setObjectName(QStringLiteral("receiptDateButton"));
    m_dateButton->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "收付日期")));
    // The click just tells the model; the popover is opened or hidden by refresh() when the model
    // reports the change.
    connect(m_dateButton, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->toggleDatePicker();
    });
    dateLayout->addWidget(m_dateButton);
    rows << dateRow;

    // Both members survive from the previous form. If the rows below are not made this time, the
    // old pointers would lead refresh() to widgets that are being deleted.
    m_allocationSwitch = nullptr;
    m_monthsButton = nullptr;
    if (ReceiptFormRules::showsAllocation(state, rights.showsAmount)) {
        auto *toggleRow = new QWidget;
        auto *toggleLayout = new QHBoxLayout(toggleRow);
        toggleLayout->setContentsMargins(0, 0, 0, 0);
        toggleLayout->addWidget(ReceiptSheetRows::rowTitle(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "分摊")), toggleRow, 1.0));
        toggleLayout->addStretch(1);
        m_allocationSwitch = new MacSwitch(toggleRow);
        m_allocationSwitch->setObjectName(QStringLiteral("receiptAllocationSwitch"));
        m_allocationSwitch->setAccessibleName(
            kitText(state.isExpense() ? QT_TRANSLATE_NOOP("Kelvra", "分摊费用")
                                      : QT_TRANSLATE_NOOP("Kelvra", "分摊收入")));
        // Set before the connection, because setChecked() emits toggled and building the form
        // would otherwise call setAllocationOn().
        m_allocationSwitch->setChecked(state.allocationMonthly);
        connect(m_allocationSwitch, &QAbstractButton::toggled, m_model,
                &ReceiptFormModel::setAllocationOn);
        toggleLayout->addWidget(m_allocationSwitch);
        rows << toggleRow;
        // The month row exists only while allocation is on. Flipping the switch changes the shape
        // key, so the form is rebuilt with or without this row, and refresh() then writes the
        // period into the button.
        if (state.allocationMonthly) {
            auto *monthsRow = new QWidget;
            auto *monthsLayout = new QHBoxLayout(monthsRow);
            monthsLayout->setContentsMargins(0, 0, 0, 0);
            monthsLayout->setSpacing(12);
            monthsLayout->addWidget(
                ReceiptSheetRows::rowTitle(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "分摊月份")),
                                           monthsRow),
                1);
            m_monthsButton
                = new MenuFieldLabel(QString(), KelvraTextRole::Caption, false, false, monthsRow);
            m_monthsButton->setObjectName(QStringLiteral("receiptAllocationMonths"));
            m_monthsButton->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "选择分摊月份")));
            connect(m_monthsButton, &QAbstractButton::clicked, this, [this] {
                if (m_model)
                    m_model->setPicker(ReceiptFormModel::Picker::Allocation);
            });
            monthsLayout->addWidget(m_monthsButton);
            rows << monthsRow;
        }
    }
    // The row appears only if the rules give a planned date. Its text is fixed at build time and
    // refresh() does not renew it; whether a date exists is part of the shape key.
    if (const std::optional<QDateTime> planned = ReceiptFormRules::plannedDate(state)) {
        rows << readOnlyRow(
            state.isExpense() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "原预计付款日"))
                              : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "原预计收款日")),
            DateTexts::shortDateText(*planned, KitLocale::current(), m_model->clock()), false);
    }
    // The card gets the rows last, when the list is complete, so that the dividers fall between
    // the right neighbours.
    ReceiptSheetRows::addRows(section->card(), rows);
    return section;
}

// Builds the project, task, category and note rows. An income record gets project and note alone;
// an expense gets all four, with the category either as a dropdown or as an entry field for a new
// one.
QWidget *ReceiptFormSheet::linkSection()
{
    const ReceiptFormState &state = m_model->state();
    auto *section = new FormSection(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "业务关联")));
    QList<QWidget *> rows;
    auto *project
        = new FinanceRecordDropdown(QString::fromUtf8(FinanceWords::projectFieldTitle.source),
                                    ReceiptSheetRows::rowHeight, KelvraTextRole::Caption);
    // The visible title comes from FinanceWords, but refresh() looks for this literal name, so
    // another title text would not break the lookup.
    project->setObjectName(QStringLiteral("receiptRecord-项目"));
    // The project of a derived record is shown but cannot be changed here.
    project->setEnabled(!state.isDerived());
    connect(project, &FinanceRecordDropdown::picked, m_model, &ReceiptFormModel::setProjectId);
    rows << project;
    if (state.isExpense()) {
        auto *task
            = new FinanceRecordDropdown(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "关联任务")),
                                        ReceiptSheetRows::rowHeight, KelvraTextRole::Caption);
        task->setObjectName(QStringLiteral("receiptRecord-关联任务"));
        connect(task, &FinanceRecordDropdown::picked, m_model, &ReceiptFormModel::setTaskId);
        rows << task;
        // Picking the option to add a category makes the model report addingCategory(). This
        // changes the shape key, and the rebuild puts the entry field in the dropdown's place
        // until the category is added or cancelled.
        if (!m_model->addingCategory()) {
            auto *category
                = new FinanceDropdown(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "支出类型")),
                                      QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选择支出类型")),
                                      ReceiptSheetRows::rowHeight, KelvraTextRole::Caption);
            category->setObjectName(QStringLiteral("receiptDropdown-支出类型"));
            connect(category, &FinanceDropdown::picked, m_model, &ReceiptFormModel::pickCategory);
            rows << category;
        } else {
            auto *entry = new QWidget;
            auto *entryColumn = new QVBoxLayout(entry);
            entryColumn->setContentsMargins(0, 0, 0, 0);
            auto *name = new FormTextFieldRow(
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "新分类")),
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "例如场地费")), entry);
            name->setObjectName(QStringLiteral("receiptText-新分类"));
            // The typed name is kept in the model, so it survives a rebuild in the middle of the
            // entry, for instance when a hint appears and changes the shape key. refresh() does
            // not fill this row, so it must happen here.
            name->setText(m_model->categoryName());
            connect(name, &FormTextFieldRow::textEdited, m_model,
                    &ReceiptFormModel::setCategoryName);
            entryColumn->addWidget(name);
            auto *buttons = new QHBoxLayout;
            buttons->setSpacing(12);
            buttons->addStretch(1);
            auto *cancel = new QPushButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "取消")), entry);
            cancel->setObjectName(QStringLiteral("receiptCategoryCancel"));
            cancel->setFlat(true);
            connect(cancel, &QAbstractButton::clicked, m_model, &ReceiptFormModel::cancelCategory);
            auto *add = new QPushButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "添加分类")), entry);
            add->setObjectName(QStringLiteral("receiptCategoryAdd"));
            add->setFlat(true);
            // addCategory() returns a task that has to be handed to runDetached(), so this goes
            // through a lambda where the cancel button connects directly. refresh() keeps the
            // button disabled while the name is blank.
            connect(add, &QAbstractButton::clicked, this, [this] {
                if (m_model)
                    runDetached(m_model->addCategory(), "ReceiptFormSheet: add category");
            });
            buttons->addWidget(cancel);
            buttons->addWidget(add);
            entryColumn->addLayout(buttons);
            rows << entry;
        }
    }
    auto *note = new FormTextFieldRow(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "备注")),
        state.isExpense() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "支出用途"))
                          : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "收款说明")));
    note->setObjectName(QStringLiteral("receiptText-备注"));
    note->setText(state.note);
    connect(note, &FormTextFieldRow::textEdited, m_model, &ReceiptFormModel::setNote);
    rows << note;
    ReceiptSheetRows::addRows(section->card(), rows);
    return section;
}

// Builds the counterparty rows. Income offers a payer list and, if asked for, a field to type one;
// an expense has a free text field for the payee. All of them end up in the same counterparty
// value of the state.
QWidget *ReceiptFormSheet::counterpartySection()
{
    const ReceiptFormState &state = m_model->state();
    auto *section = new FormSection(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "往来信息")));
    QList<QWidget *> rows;
    if (!state.isExpense()) {
        auto *payer
            = new FinanceRecordDropdown(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "付款方")),
                                        ReceiptSheetRows::rowHeight, KelvraTextRole::Caption);
        payer->setObjectName(QStringLiteral("receiptRecord-付款方"));
        connect(payer, &FinanceRecordDropdown::picked, m_model, &ReceiptFormModel::pickPayer);
        rows << payer;
        // The typed field comes in addition to the dropdown, not in its place, so the user can
        // still go back to a listed customer.
        if (state.enteringPayer) {
            auto *typed
                = new FormTextFieldRow(QStringLiteral("付款方"),
                                       QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "填写付款方")));
            // It shares its title with the dropdown above, and the "receiptText-" prefix is what
            // tells the two apart in the lookups.
            typed->setObjectName(QStringLiteral("receiptText-付款方"));
            typed->setText(state.counterparty);
            connect(typed, &FormTextFieldRow::textEdited, m_model,
                    &ReceiptFormModel::setCounterparty);
            rows << typed;
        }
    } else {
        // Expenses have no list of payees, so the text goes to the model as typed.
        auto *payee = new FormTextFieldRow(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "收款方")),
                                           QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选填")));
        payee->setObjectName(QStringLiteral("receiptText-收款方"));
        payee->setText(state.counterparty);
        connect(payee, &FormTextFieldRow::textEdited, m_model, &ReceiptFormModel::setCounterparty);
        rows << payee;
    }
    auto *method = new FinanceDropdown(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "支付方式")),
                                       QStringLiteral("支付方式"), ReceiptSheetRows::rowHeight,
                                       KelvraTextRole::Caption);
    method->setObjectName(QStringLiteral("receiptDropdown-支付方式"));
    // The list does not depend on the state and is set once; refresh() only updates the chosen
    // value.
    method->setOptions(ReceiptFormRules::paymentMethods());
    connect(method, &FinanceDropdown::picked, m_model, &ReceiptFormModel::pickPaymentMethod);
    rows << method;
    ReceiptSheetRows::addRows(section->card(), rows);
    return section;
}
