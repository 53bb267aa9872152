/*
 * Shows one ledger record as an editable form whose data lives in ReceiptFormModel. Edits go
 * straight to the model's setters; the model answers with its changed signal, and refresh() copies
 * the state back into the widgets. refresh() first compares a shape key and lets rebuildForm()
 * replace the rows when the key differs. The two pickers follow the same path: a click sets the
 * model's open picker, and refresh() shows or removes the matching widget. Loading, saving and
 * deleting are started through runDetached(), and handlers test the guarded model pointer before
 * they use it.
 */
#include "ReceiptFormSheet.h"

#include "BusyLabelRow.h"
#include "DateTexts.h"
#include "DeleteIrreversibleMessage.h"
#include "DetachedTask.h"
#include "FinanceDropdown.h"
#include "FinanceRecordDropdown.h"
#include "FinanceReportCalendarView.h"
#include "FormRefusalReveal.h"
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
#include "ShadowCaster.h"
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

namespace {

// Shared by the calendar and its shadow, so that both follow the same outline.
constexpr double pickerCornerRadius = 14;

// The footer's capsule buttons: white label on ink (or red) at full or faded opacity; the add
// button shows a white spinner before its label while busy.
class ReceiptCapsuleButton : public KitButton
{
public:
    ReceiptCapsuleButton(const QString &title, QColor fill, QWidget *parent = nullptr)
        : KitButton(PressScaleButton::pressedScaleOf(PressScaleButton::Style::PrimaryActionStyle),
                    PressScaleButton::curveOf(PressScaleButton::Style::PrimaryActionStyle), parent)
        , m_fill(std::move(fill))
        , m_busyRow(this, Qt::white)
    {
        setText(title);
        setFont(KelvraFonts::system(17, QFont::DemiBold));
        setFixedHeight(52);
        // Expanding lets the buttons share the footer's width, or lets a lone one fill it.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
    }
    void setFillOpacity(double opacity)
    {
        // The comparison is relative, which suits the 0.28 and 1.0 used here; a tiny value would
        // not count as equal to 0.
        if (qFuzzyCompare(m_opacity, opacity))
            return;
        m_opacity = opacity;
        update();
    }
    void setBusy(bool busy)
    {
        if (busy == m_busyRow.isBusy())
            return;
        // The busy row gets the current font and text, the same pair that paintButton() and
        // resizeEvent() hand it, so spinner and label work from the same measures.
        m_busyRow.setBusy(busy, font(), text());
        update();
    }

protected:
    void paintButton(QPainter &painter) override
    {
        painter.setRenderHint(QPainter::Antialiasing);
        // The opacity goes into the fill alone; the white pen set next keeps the label at full
        // strength on a faded button.
        painter.fillPath(ShapePaths::capsule(QRectF(rect())),
                         Palette::withOpacity(m_fill, m_opacity));
        painter.setPen(Qt::white);
        m_busyRow.drawLabel(painter, QRectF(rect()), font(), text());
    }
    void resizeEvent(QResizeEvent *event) override
    {
        KitButton::resizeEvent(event);
        m_busyRow.place(font(), text());
    }

private:
    QColor m_fill;
    double m_opacity = 1;
    BusyLabelRow m_busyRow;
};

// The dim layer under the allocation month picker; a click on it closes the picker.
class ReceiptPickerLayer : public QWidget
{
public:
    // onClick is called without a test, so it must hold a callable; an empty std::function would
    // throw on the first click.
    ReceiptPickerLayer(std::function<void()> onClick, QWidget *parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.06));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepting the press keeps it from passing to the sheet underneath. The callback may lead
        // renderPicker() to drop this layer while the handler is still running, which is one
        // reason for the deferred delete there.
        event->accept();
        m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

// The model must not be null here, since its state picks the title and the footer buttons. Both
// choices are made once; refresh() later changes only how the buttons look and whether they can be
// used, so a sheet does not turn from adding to editing.
ReceiptFormSheet::ReceiptFormSheet(ReceiptFormModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("receiptFormSheet"));
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new OverlayChromeHeader(kitText(ReceiptFormRules::title(model->state())),
                                       kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭流水")), true,
                                       nullptr, this);
    m_header->setObjectName(QStringLiteral("receiptSheetHeader"));
    connect(m_header, &OverlayChromeHeader::closeRequested, this, [this] {
        if (m_model)
            m_model->close();
    });
    column->addWidget(m_header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("receiptSheetScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The holder stays for the sheet's whole life, while rebuildForm() swaps the form inside it.
    // That lets refresh() disable all rows in one call.
    m_formHolder = new QWidget;
    m_formLayout = new QVBoxLayout(m_formHolder);
    m_formLayout->setContentsMargins(40, 16, 40, 16);
    m_formLayout->setSpacing(0);
    // setWidget() takes ownership and turns on the holder's background filling, so the call that
    // turns it off has to come after this one.
    m_scroll->setWidget(m_formHolder);
    // The panel's wash shows through.
    m_formHolder->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(40, 16, 40, 36);
    footer->setSpacing(12);
    // Three footers are possible: a new record gets the add button alone, a derived one gets the
    // confirm button alone, and any other stored record gets delete and save.
    if (!model->state().row) {
        auto *add = new ReceiptCapsuleButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "添加")),
                                             Palette::inkFillColor(), this);
        add->setObjectName(QStringLiteral("receiptAdd"));
        add->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "添加")));
        m_primary = add;
    } else {
        // Built for every stored entry; the render shows it while the member may delete.
        if (!model->state().isDerived()) {
            auto *remove = new ReceiptCapsuleButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")),
                                                    Palette::dangerRed(), this);
            remove->setObjectName(QStringLiteral("receiptDelete"));
            remove->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")));
            connect(remove, &QAbstractButton::clicked, this, &ReceiptFormSheet::askDelete);
            footer->addWidget(remove);
            m_delete = remove;
        }
        auto *save = new ReceiptCapsuleButton(kitText(model->state().isDerived()
                                                          ? QT_TRANSLATE_NOOP("Kelvra", "确认收款")
                                                          : QT_TRANSLATE_NOOP("Kelvra", "保存")),
                                              Palette::inkFillColor(), this);
        save->setObjectName(QStringLiteral("receiptSave"));
        save->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "保存")));
        m_primary = save;
    }
    // Adding, saving and confirming all run the same save() of the model.
    connect(m_primary, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            runDetached(m_model->save(), "ReceiptFormSheet: save");
    });
    footer->addWidget(m_primary);
    column->addLayout(footer);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // The shortcut works while the focus is in the sheet or one of its children. The handler
    // closes the allocation picker alone; the date popover reports its own closing through its
    // closed signal.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_model && m_model->openPicker() == ReceiptFormModel::Picker::Allocation)
            m_model->setPicker(ReceiptFormModel::Picker::None);
    });

    connect(model, &ReceiptFormModel::changed, this, &ReceiptFormSheet::refresh);
    // The hint sits under the three sections, below the fold of a short sheet.
    connect(model, &ReceiptFormModel::refused, this,
            [this] { FormRefusalReveal::reveal(m_scroll, m_hint); });
    // Both calls come after the footer and header are made, because refresh() uses them without a
    // null test. rebuildForm() stores the shape key, so the refresh() after it finds a match and
    // just fills in the values.
    rebuildForm();
    refresh();
}

ReceiptFormSheet::~ReceiptFormSheet()
{
    // The pointer is guarded and reads null once the popover is gone, so deletion is asked for a
    // living one alone.
    if (m_datePopover)
        m_datePopover->deleteLater();
}

void ReceiptFormSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again after each hide, but the choices are to be loaded once. The flag is
    // set after the model test, and the loaded lists reach the dropdowns through refresh().
    if (m_shownOnce || !m_model)
        return;
    m_shownOnce = true;
    runDetached(m_model->loadChoices(), "ReceiptFormSheet: choices");
    runDetached(m_model->loadTaskChoices(), "ReceiptFormSheet: task choices");
}

void ReceiptFormSheet::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The layer lies outside the sheet's layout, so nothing else would make it follow a new size.
    if (m_pickerLayer)
        m_pickerLayer->setGeometry(rect());
}

// Joins the values that decide which rows exist, flags as 0 or 1. After the direction,
// "|0|0|0|1|0|1" means that allocation is offered but off, with no planned date and no hint;
// switching it on gives "|0|0|1|1|0|1" and so a rebuild. A new condition for a row in the sections
// needs its value here too, or the row appears late. The model must be alive.
QString ReceiptFormSheet::shapeKey() const
{
    const ReceiptFormState &state = m_model->state();
    return QStringList {
        state.direction,
        QString::number(m_model->addingCategory()),
        QString::number(state.enteringPayer),
        QString::number(state.allocationMonthly),
        QString::number(ReceiptFormRules::showsAllocation(state, m_model->rights().showsAmount)),
        QString::number(ReceiptFormRules::plannedDate(state).has_value()),
        QString::number(m_model->hint().isEmpty())}
        .join(QLatin1Char('|'));
}

void ReceiptFormSheet::rebuildForm()
{
    if (m_form) {
        // A rebuild can start from a signal of one of the old rows, such as the allocation switch,
        // so the old form must outlive the current call. Hiding it at once takes it out of sight
        // and out of the layout's space until the deferred delete runs.
        m_form->hide();
        m_form->deleteLater();
    }
    m_form = new QWidget(m_formHolder);
    auto *stack = new QVBoxLayout(m_form);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(28);
    // The section builders also reassign the date, switch and months members, which until now
    // pointed into the old form.
    stack->addWidget(amountSection());
    stack->addWidget(linkSection());
    stack->addWidget(counterpartySection());
    m_hint = KelvraFeedback::failureLine(QStringLiteral("receiptHint"), m_form);
    m_hint->setWordWrap(true);
    stack->addWidget(m_hint);
    // Cleared first because a form without a stored row makes no such button, and the old pointer
    // would outlive its widget.
    m_reload = nullptr;
    if (m_model->state().row) {
        auto *reload
            = new QPushButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "重新载入这笔流水")), m_form);
        reload->setObjectName(QStringLiteral("receiptReload"));
        reload->setFlat(true);
        reload->setFont(KelvraFonts::system(13, QFont::Medium));
        connect(reload, &QAbstractButton::clicked, this, &ReceiptFormSheet::askReload);
        stack->addWidget(reload, 0, Qt::AlignLeft);
        m_reload = reload;
    }
    // Takes up the spare height, so the sections stay together at the top.
    stack->addStretch(1);
    m_formLayout->addWidget(m_form);
    // Made again after the sheet is on screen.
    m_form->show();
    // Stored after the build, as the shape these rows stand for; refresh() would otherwise rebuild
    // on each change and take the focus from the field in use.
    m_shape = shapeKey();
}

// Finds a row by its object name, so "金额" looks for "receiptText-金额"; the sections must name their
// rows with the same prefix and key. The search starts at the current form because a replaced one
// may still be alive with rows of the same names. The result is null when the present shape lacks
// the row, and callers test for that.
FormTextFieldRow *ReceiptFormSheet::textRow(const QString &titleKey) const
{
    return m_form ? m_form->findChild<FormTextFieldRow *>(QStringLiteral("receiptText-") + titleKey)
                  : nullptr;
}

FinanceDropdown *ReceiptFormSheet::dropdown(const QString &titleKey) const
{
    return m_form
        ? m_form->findChild<FinanceDropdown *>(QStringLiteral("receiptDropdown-") + titleKey)
        : nullptr;
}

// The prefix differs for each kind of row, so "付款方" can name both the record dropdown and the text
// field under it.
FinanceRecordDropdown *ReceiptFormSheet::recordDropdown(const QString &titleKey) const
{
    return m_form
        ? m_form->findChild<FinanceRecordDropdown *>(QStringLiteral("receiptRecord-") + titleKey)
        : nullptr;
}

// Copies the model's state into the widgets and may run any number of times. The rebuild comes
// first, so that the lookups and member pointers below meet the new rows. Rows missing from the
// current shape come back as null and are skipped.
void ReceiptFormSheet::refresh()
{
    if (!m_model)
        return;
    if (shapeKey() != m_shape)
        rebuildForm();
    const ReceiptFormModel &model = *m_model;
    const ReceiptFormState &state = model.state();
    const bool working = model.isWorking();
    const bool editable = model.rights().canEditLedger && !working;
    m_header->setCloseDisabled(working);
    // Disabling the holder disables every row in it. A row that was disabled by itself, like an
    // amount the member may not edit, stays so when the holder is enabled again.
    m_formHolder->setEnabled(editable);

    if (FinanceDropdown *direction = dropdown(QStringLiteral("收支")))
        direction->setValue(state.isExpense() ? QStringLiteral("支出") : QStringLiteral("收入"));
    // Text is written only when it differs. After typing "12" the state normally holds "12" as
    // well, so the field and its cursor are left alone.
    if (FormTextFieldRow *amount = textRow(QStringLiteral("金额"));
        amount && amount->text() != state.amountText)
        amount->setText(state.amountText);
    if (FinanceDropdown *status = dropdown(QStringLiteral("状态"))) {
        // The options depend on the state, so they are renewed before the value is set.
        status->setOptions(ReceiptFormRules::statusOptions(state));
        status->setValue(ReceiptFormRules::statusText(state));
    }
    // The date title and button are used without a null test because amountSection() makes them
    // for every shape.
    m_dateTitle->setText(kitText(ReceiptFormRules::dateTitle(state)));
    m_dateButton->setValue(
        DateTexts::shortDateText(state.occurredOn, KitLocale::current(), model.clock()));
    m_dateButton->setOpen(model.openPicker() == ReceiptFormModel::Picker::Date);
    // A changed check state emits toggled, which leads back to setAllocationOn(), so the switch is
    // touched only on a real difference.
    if (m_allocationSwitch && m_allocationSwitch->isChecked() != state.allocationMonthly)
        m_allocationSwitch->setChecked(state.allocationMonthly);
    if (m_monthsButton) {
        m_monthsButton->setValue(ReceiptFormRules::allocationPeriodText(state.allocationPeriod));
        m_monthsButton->setOpen(model.openPicker() == ReceiptFormModel::Picker::Allocation);
    }

    const QList<AccountProject> &projects = model.projects();
    if (FinanceRecordDropdown *project = recordDropdown(QStringLiteral("项目"))) {
        project->setValue(ReceiptFormRules::projectLabel(state, projects));
        // The selection goes by the project's id, while the text shown is a label looked up
        // separately in the project list.
        project->setSelected(state.projectId);
        project->setOptions(ReceiptFormRules::projectOptions(state, projects));
    }
    if (FinanceRecordDropdown *task = recordDropdown(QStringLiteral("关联任务"))) {
        task->setValue(kitText(ReceiptFormRules::taskValue(state, model.taskChoices())));
        task->setSelected(state.taskId);
        task->setOptions(ReceiptFormRules::taskOptions(state, model.taskChoices()));
    }
    if (FinanceDropdown *category = dropdown(QStringLiteral("支出类型"))) {
        QStringList options = ReceiptFormRules::categoryOptions(state, model.categories());
        // The entry for adding a category goes last, after the real ones, and picking it reaches
        // pickCategory() like any other option.
        options << ReceiptFormRules::addCategoryOption();
        category->setOptions(options);
        category->setValue(state.category);
    }
    if (FormTextFieldRow *note = textRow(QStringLiteral("备注"));
        note && note->text() != state.note)
        note->setText(state.note);
    if (FinanceRecordDropdown *payer = recordDropdown(QStringLiteral("付款方"))) {
        payer->setValue(state.counterparty.isEmpty() ? Localizer::text(
                            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "选择客户")))
                                                     : state.counterparty);
        // Payers are matched by name, not by id: the same counterparty text serves as selection
        // and as shown value. When it is empty, a prompt to choose a customer is shown instead.
        payer->setSelected(state.counterparty);
        payer->setOptions(ReceiptFormRules::payerOptions(model.payerCustomers(), projects));
    }
    // Both rows edit the same counterparty field. The direction decides which can exist, so at
    // most one of them is found.
    for (const QString &key : {QStringLiteral("付款方"), QStringLiteral("收款方")}) {
        if (FormTextFieldRow *typed = textRow(key); typed && typed->text() != state.counterparty)
            typed->setText(state.counterparty);
    }
    // An empty method is shown as "未填写", while the state itself stays empty.
    if (FinanceDropdown *method = dropdown(QStringLiteral("支付方式")))
        method->setValue(state.paymentMethod.isEmpty() ? QStringLiteral("未填写")
                                                       : state.paymentMethod);
    if (QAbstractButton *add
        = m_form->findChild<QAbstractButton *>(QStringLiteral("receiptCategoryAdd")))
        add->setEnabled(!model.categoryName().trimmed().isEmpty());

    m_hint->setMessage(model.hint());
    m_hint->setVisible(!model.hint().isEmpty());
    if (m_reload)
        m_reload->setVisible(!model.hint().isEmpty());

    const bool canSave = model.canSave() && model.rights().canEditLedger;
    m_primary->setEnabled(canSave);
    // The cast relies on the constructor filling m_primary and m_delete with ReceiptCapsuleButton;
    // another type there would make it undefined behaviour. The header cannot name the class, as
    // it is local to this file.
    auto *primary = static_cast<ReceiptCapsuleButton *>(m_primary);
    // An add button that cannot save yet is disabled but keeps its full colour; it fades to 0.28
    // and shows the spinner while working. A save button has no spinner and fades whenever it
    // cannot save.
    if (!state.row) {
        primary->setFillOpacity(working ? 0.28 : 1.0);
        primary->setBusy(working);
    } else
        primary->setFillOpacity(canSave ? 1.0 : 0.28);
    if (m_delete) {
        m_delete->setVisible(model.rights().canDelete);
        m_delete->setEnabled(!working);
        static_cast<ReceiptCapsuleButton *>(m_delete)->setFillOpacity(working ? 0.28 : 1.0);
    }
    // The null test keeps repeated refreshes from stacking popovers. When the model no longer
    // wants the popover it is just hidden here, and the closed handler from openDatePicker() does
    // the deletion.
    if (model.openPicker() == ReceiptFormModel::Picker::Date && !m_datePopover)
        openDatePicker();
    else if (model.openPicker() != ReceiptFormModel::Picker::Date && m_datePopover)
        m_datePopover->hide();
    renderPicker();
}

void ReceiptFormSheet::openDatePicker()
{
    auto *content = new KelvraDeadlinePopover(true, m_model->state().occurredOn, std::nullopt,
                                              false, m_model->clock());
    content->setObjectName(QStringLiteral("receiptDatePicker"));
    // Each change goes into the model at once, so there is nothing left to store when the popover
    // closes.
    connect(content, &KelvraDeadlinePopover::changed, this, [this](const QDateTime &date) {
        if (m_model)
            m_model->setOccurredOn(date);
    });
    m_datePopover = new KelvraAnchoredPopover(content, this);
    connect(m_datePopover, &KelvraAnchoredPopover::closed, this, [this] {
        // The pointer is cleared before the model is told, so a refresh caused by setPicker()
        // finds no popover to hide again. Deletion is deferred because the popover itself is
        // sending this signal.
        if (m_datePopover) {
            m_datePopover->deleteLater();
            m_datePopover = nullptr;
        }
        // If the model has already moved from Date to Allocation, resetting it to None would close
        // the picker that was just asked for.
        if (m_model && m_model->openPicker() == ReceiptFormModel::Picker::Date)
            m_model->setPicker(ReceiptFormModel::Picker::None);
    });
    m_datePopover->popup(m_dateButton, KelvraAnchoredPopover::ArrowEdge::Bottom);
}

// Brings the layer in line with the model: removes it when no longer wanted, builds it when wanted
// and absent, and otherwise leaves it as it is, so a refresh does not reset an open calendar.
void ReceiptFormSheet::renderPicker()
{
    const bool wanted = m_model->openPicker() == ReceiptFormModel::Picker::Allocation;
    if (!wanted && m_pickerLayer) {
        m_pickerLayer->hide();
        // The request may come from the layer's own click or the calendar's signal, so the delete
        // is deferred. The calendar is a child of the layer and goes with it, so both pointers are
        // cleared together.
        m_pickerLayer->deleteLater();
        m_pickerLayer = nullptr;
        m_picker = nullptr;
        return;
    }
    if (!wanted || m_pickerLayer)
        return;
    m_pickerLayer = new ReceiptPickerLayer(
        [this] {
            if (m_model)
                m_model->setPicker(ReceiptFormModel::Picker::None);
        },
        this);
    m_pickerLayer->setObjectName(QStringLiteral("receiptAllocationLayer"));
    FinanceReportCalendarModel::Settings settings;
    settings.historyStart = ShanghaiCalendar::startOfLocalDay(QDate(1900, 1, 1));
    // Whole months are the one unit on offer, with no choice for all time; months after the
    // clock's current one can be picked too.
    settings.allowedUnits = {FinanceReportUnit::Month};
    settings.allowsAll = false;
    settings.allowsFuture = true;
    m_picker = new FinanceReportCalendarView(m_model->state().allocationPeriod, settings,
                                             m_model->clock().now(), m_pickerLayer);
    m_picker->setCornerRadius(pickerCornerRadius);
    auto *shadow = new ShadowCaster(m_picker, ShadowCaster::Shape::Rounded, pickerCornerRadius);
    shadow->setShadow(QColor::fromRgbF(0, 0, 0, 0.12f), 14, {0, 6});
    connect(m_picker, &FinanceReportCalendarView::selected, this,
            [this](const FinanceReportSelection &selection) {
                if (!m_model)
                    return;
                // A choice is stored and the picker closed in one go, without a separate
                // confirmation.
                m_model->setAllocationPeriod(selection);
                m_model->setPicker(ReceiptFormModel::Picker::None);
            });
    m_pickerLayer->setGeometry(rect());
    // The calendar needs its final size before it can be centred: in a sheet 800 wide, a calendar
    // 300 wide starts at 250. In a narrower sheet the offset turns negative and it overhangs both
    // sides equally.
    m_picker->adjustSize();
    m_picker->move((width() - m_picker->width()) / 2, (height() - m_picker->height()) / 2);
    // A child made after its parent is on screen stays hidden until shown, and raise() puts it
    // above header, form and footer.
    m_pickerLayer->show();
    m_pickerLayer->raise();
}

void ReceiptFormSheet::askReload()
{
    // The guarded copy lets the answer find out whether the model still exists, since the box
    // stays open after this function has returned.
    QPointer<ReceiptFormModel> model = m_model;
    auto *box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("receiptReloadConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "重新载入这笔流水？")));
    box->setInformativeText(
        kitText(QT_TRANSLATE_NOOP("Kelvra", "将读取最新记录，并替换当前未保存的内容。")));
    // The last argument and the role tested below belong together: false with AcceptRole here,
    // true with DestructiveRole in askDelete(). Any other button closes the box without effect.
    PendingItemConfirmation::addConfirmationButtons(
        box, kitText(QT_TRANSLATE_NOOP("Kelvra", "重新载入")), false);
    connect(box, &QMessageBox::buttonClicked, this, [box, model](QAbstractButton *button) {
        if (box->buttonRole(button) == QMessageBox::AcceptRole && model)
            runDetached(model->reloadRecord(), "ReceiptFormSheet: reload");
    });
    // open() returns at once, so the work has to hang on the signal; the box deletes itself when
    // it closes.
    box->open();
}

void ReceiptFormSheet::askDelete()
{
    QPointer<ReceiptFormModel> model = m_model;
    auto *box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("receiptDeleteConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "删除这笔流水？")));
    box->setInformativeText(PendingItemConfirmation::confirmationMessage(
        QString::fromUtf8(deleteIrreversibleMessage())));
    PendingItemConfirmation::addConfirmationButtons(
        box, kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")), true);
    // Nothing is deleted before this answer arrives, and the sheet changes nothing itself; it
    // leaves the deletion to the model.
    connect(box, &QMessageBox::buttonClicked, this, [box, model](QAbstractButton *button) {
        if (box->buttonRole(button) == QMessageBox::DestructiveRole && model)
            runDetached(model->deleteRecord(), "ReceiptFormSheet: delete");
    });
    box->open();
}
