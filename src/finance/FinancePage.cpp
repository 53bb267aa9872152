/*
 * Builds the finance page and keeps it in step with its FinancePageModel. User actions go out to
 * the model, its ledger or its deletion; the model's changed signal comes back through ShownRender
 * to render(), which sets every part from the model's present state. The sections, header and
 * confirmations are built once in the constructor, while the search, filter, calendar and record
 * panels come and go with the state. The widgets hold no state that the model must read back, so a
 * handler changes the model and leaves the display to render().
 */
#include "FinancePage.h"

#include "BlockingBusyCover.h"
#include "Clock.h"
#include "DeleteIrreversibleMessage.h"
#include "FieldColors.h"
#include "FinanceDashboardView.h"
#include "FinanceDeletion.h"
#include "FinanceDropdown.h"
#include "FinanceLedgerCard.h"
#include "FinanceLedgerIcon.h"
#include "FinanceLedgerModel.h"
#include "FinancePageModel.h"
#include "FinanceReportCalendarView.h"
#include "FinanceReportDatePicker.h"
#include "FinanceWords.h"
#include "GlassCircleIcon.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "KitLocale.h"
#include "KitText.h"
#include "MacActiveGlass.h"
#include "MacPageTitle.h"
#include "MenuFieldLabel.h"
#include "Palette.h"
#include "PendingItemConfirmation.h"
#include "PlainSymbolButton.h"
#include "PressScaleButton.h"
#include "ProfilePaneHairline.h"
#include "ProfilePaneHeader.h"
#include "ReceiptFormModel.h"
#include "ReceiptFormSheet.h"
#include "ShadowPainter.h"
#include "ShapePaths.h"
#include "ShownRender.h"
#include "Symbols.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Width of the visible card. The panel widget is 16 wider, for the shadow margins of 8 on either
// side.
constexpr int panelWidth = 320;
constexpr int recordPanelWidth = 480;
constexpr int recordPanelHeight = 720;

// Also the base for the calendar's corner radius, which is one less because the calendar sits one
// point inside the card.
constexpr double panelRadius = 14;

// A floating panel over the sections: a rounded card of the kit's glass with a rim and a soft
// shadow, in margins of 8 beside, 2 above and 14 below it that leave room for the shadow.
class FinanceFloatingPanel : public QWidget
{
public:
    FinanceFloatingPanel(double shadowOpacity, QWidget *parent)
        : QWidget(parent)
        , m_shadowOpacity(shadowOpacity)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Must agree with the margins the panels add to their contents and with the offsets in
        // placePanels(). A widget of 336 by 80 leaves a card of 320 by 64.
        const QRectF card = QRectF(rect()).adjusted(8, 2, -8, -14);
        const QPainterPath shape = ShapePaths::continuousRoundedRect(card, panelRadius);
        // Painted from back to front: the shadow first, then the glass over its inner part, a
        // white veil to keep text readable, and the rim last so that nothing covers it.
        ShadowPainter::drawRoundedShadow(p, card, panelRadius,
                                         QColor::fromRgbF(0, 0, 0, m_shadowOpacity), 14, {0, 6});
        MacActiveGlass::paintMaterial(p, shape, MacActiveGlass::Kind::Veil);
        p.fillPath(shape, QColor::fromRgbF(1, 1, 1, 0.7f));
        p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
        p.drawPath(shape);
    }

private:
    double m_shadowOpacity;
};

// The transparent layer under a panel that closes it when clicked.
class FinanceClickAway : public QWidget
{
public:
    FinanceClickAway(std::function<void()> onClick, QWidget *parent)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepting the press keeps it from travelling on to the parent widgets, so the click that
        // closes a panel does nothing else.
        event->accept();
        m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// Takes a text key and lets kitFieldTitle() produce the shown title; callers pass the source text,
// not a translated one.
QLabel *captionLabel(const QString &key, QWidget *parent)
{
    auto *label = new QLabel(kitFieldTitle(key), parent);
    label->setFont(KelvraFonts::system(13, QFont::Medium));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::mutedInkColor());
    label->setPalette(palette);
    return label;
}

QWidget *hairline(QWidget *parent)
{
    return new ProfilePaneHairline(false, parent);
}

} // namespace

// The model must not be null here, as the constructor and buildHeader() read it directly; later
// handlers test m_model first. The two icons must exist before buildHeader() places them, and the
// first render() must come last, since it touches nearly all the widgets made above it.
FinancePage::FinancePage(FinancePageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    // Chooses between the sidebar page, with its own title and side margins of 40, and the
    // embedded pane without them. placePanels() repeats the 40 when it works out the right edge.
    const bool standalone = model->isStandalone();
    setObjectName(standalone ? QStringLiteral("page-finance") : QStringLiteral("financePane"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (standalone)
        outer->addWidget(
            new MacPageTitle(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "财务")), this));

    m_host = new QWidget(this);
    m_host->setObjectName(QStringLiteral("financeSections"));
    auto *column = new QVBoxLayout(m_host);
    column->setContentsMargins(standalone ? 40 : 0, 0, standalone ? 40 : 0, 0);
    column->setSpacing(0);
    outer->addWidget(m_host, 1);

    // Created without a parent: buildHeader() puts it into the layout of whichever header is
    // built, and that gives it its owner.
    m_searchIcon
        = new FinanceLedgerIcon(QStringLiteral("magnifyingglass"),
                                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "搜索流水")), true);
    m_searchIcon->setObjectName(QStringLiteral("financeSearchIcon"));
    connect(m_searchIcon, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->ledger().toggleSearch();
    });
    m_addIcon = new FinanceLedgerIcon(
        QStringLiteral("plus"), QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "添加收支")), true);
    m_addIcon->setObjectName(QStringLiteral("financeAddIcon"));
    connect(m_addIcon, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->beginCreatingReceipt();
    });
    column->addWidget(buildHeader(m_host));

    m_hint = new KelvraFeedback(m_host);
    m_hint->setObjectName(QStringLiteral("financeHint"));
    m_hint->setFont(KelvraFonts::system(13, QFont::Medium));
    m_hint->setContentsMargins(28, 12, 28, 0);
    column->addWidget(m_hint);

    m_sections = new QStackedWidget(m_host);
    if (model->dashboard())
        m_sections->addWidget(new FinanceDashboardView(model->dashboard(), m_sections));
    else
        m_sections->addWidget(new QWidget(m_sections));
    auto *ledgerPage = new QWidget(m_sections);
    auto *ledgerColumn = new QVBoxLayout(ledgerPage);
    ledgerColumn->setContentsMargins(0, 8, 0, 20);
    m_card = new FinanceLedgerCard(model, ledgerPage);
    ledgerColumn->addWidget(m_card);
    m_sections->addWidget(ledgerPage);
    column->addWidget(m_sections, 1);

    // Lies outside the layouts, so placePanels() sets its geometry and renderPanels() shows it
    // while a panel is open.
    m_clickAway = new FinanceClickAway(
        [this] {
            if (m_model)
                m_model->ledger().closePopovers();
        },
        m_host);
    m_clickAway->setObjectName(QStringLiteral("financeClickAway"));
    m_clickAway->hide();

    // Also outside the layouts: resizeEvent() stretches it over m_host, and renderPanels() raises
    // it above the panels.
    m_cover = new BlockingBusyCover(kitText(QT_TRANSLATE_NOOP("Kelvra", "正在删除")), m_host);
    m_cover->setObjectName(QStringLiteral("financeDeletingCover"));

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works while the focus is on the page or a widget inside it, such as the search field,
    // and is left alone elsewhere in the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (m_model)
            m_model->ledger().closePopovers();
    });

    // All three deletions say the same: the archive restores deleted tasks only.
    m_confirmation = new PendingItemConfirmation(
        QStringLiteral("删除这笔流水？"), kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")), true,
        QString::fromUtf8(deleteIrreversibleMessage()),
        [this](const QVariant &item) {
            if (m_model)
                m_model->deletion().confirm(item.toString());
        },
        this);
    connect(m_confirmation, &PendingItemConfirmation::itemChanged, this, [this] {
        // An invalid item means that nothing awaits confirmation any more, so the model's pending
        // deletion is dropped too. Without this the model would still hold the record, and the
        // next render() would set the item again.
        if (m_model && !m_confirmation->item().isValid())
            m_model->deletion().cancel();
    });
    // The title stays empty here because it names a count; render() writes it once the dialog
    // exists.
    m_batchConfirmation = new PendingItemConfirmation(
        QString(), kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")), true,
        QString::fromUtf8(deleteIrreversibleMessage()),
        [this](const QVariant &) {
            if (m_model)
                m_model->deletion().confirmBatch();
        },
        this);
    connect(m_batchConfirmation, &PendingItemConfirmation::itemChanged, this, [this] {
        // While a deletion runs, an emptied item does not count as a refusal, so the ledger's
        // pending mark is left to the deletion itself.
        if (m_model && !m_batchConfirmation->item().isValid() && !m_model->deletion().isDeleting())
            m_model->ledger().setPendingBatchDelete(false);
    });

    // Changes made while another page shows are rendered when this one shows again.
    auto *shown = new ShownRender(this, [this] { render(); });
    connect(model, &FinancePageModel::changed, shown, &ShownRender::request);
    // The signal reports later changes only, so the state the model already has is rendered
    // directly.
    render();
}

FinancePage::~FinancePage() = default;

// Expects untranslated keys for the accessible name and the tooltip and translates both here. The
// caller sets the object name and connects the click.
PressScaleButton *FinancePage::glassButton(const QString &symbol, const QString &labelKey,
                                           const QString &helpKey, QWidget *parent)
{
    auto *button = new PressScaleButton(PressScaleButton::Style::TaskButtonStyle,
                                        new GlassCircleIcon(symbol), parent);
    button->setAccessibleName(kitText(labelKey));
    button->setToolTip(kitText(helpKey));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The embedded pane gets one fixed header with both icons. The standalone page gets two, one for
// the dashboard and one for the ledger, of which render() shows one at a time. The dashboard
// members are set in the standalone case only, and render() tests m_dashboardHeader before it
// touches any of them.
QWidget *FinancePage::buildHeader(QWidget *parent)
{
    if (!m_model->isStandalone()) {
        auto *box = new QWidget(parent);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *header
            = new ProfilePaneHeader(kitText(QT_TRANSLATE_NOOP("Kelvra", "财务")), QString(), box);
        auto *icons = new QWidget;
        auto *row = new QHBoxLayout(icons);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(m_searchIcon);
        row->addWidget(m_addIcon);
        header->addTrailing(icons);
        column->addWidget(header);
        column->addWidget(hairline(box));
        return box;
    }
    auto *box = new QWidget(parent);
    auto *stack = new QVBoxLayout(box);
    stack->setContentsMargins(0, 0, 0, 8);
    stack->setSpacing(0);

    m_dashboardHeader = new QWidget(box);
    m_dashboardHeader->setObjectName(QStringLiteral("financeDashboardHeader"));
    auto *dashboardRow = new QHBoxLayout(m_dashboardHeader);
    dashboardRow->setContentsMargins(0, 0, 0, 0);
    dashboardRow->setSpacing(12);
    m_addFromDashboard = glassButton(QStringLiteral("plus"),
                                     QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "添加收支")),
                                     QStringLiteral("添加收支"), m_dashboardHeader);
    m_addFromDashboard->setObjectName(QStringLiteral("financeAddFromDashboard"));
    connect(m_addFromDashboard, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->addFromDashboard();
    });
    auto *openLedger = glassButton(QStringLiteral("tablecells"),
                                   QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "流水明细表")),
                                   QStringLiteral("流水明细表"), m_dashboardHeader);
    openLedger->setObjectName(QStringLiteral("financeOpenLedger"));
    connect(openLedger, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->openLedger();
    });
    m_periodButton = new FinanceReportDatePicker(m_dashboardHeader);
    connect(m_periodButton, &QAbstractButton::clicked, this, [this] {
        // Goes through the ledger's flag rather than the widget, so the button, Escape and the
        // click-away layer all close the calendar in the same way.
        if (m_model)
            m_model->ledger().setCalendarOpen(!m_model->ledger().calendarOpen());
    });
    dashboardRow->addWidget(m_addFromDashboard);
    dashboardRow->addWidget(openLedger);
    dashboardRow->addStretch(1);
    dashboardRow->addWidget(m_periodButton);
    stack->addWidget(m_dashboardHeader);

    m_ledgerHeader = new QWidget(box);
    m_ledgerHeader->setObjectName(QStringLiteral("financeLedgerHeader"));
    auto *ledgerRow = new QHBoxLayout(m_ledgerHeader);
    ledgerRow->setContentsMargins(0, 0, 0, 0);
    ledgerRow->setSpacing(12);
    auto *back = glassButton(QStringLiteral("chevron.left"),
                             QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "返回财务看板")),
                             QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "返回")), m_ledgerHeader);
    back->setObjectName(QStringLiteral("financeBackToDashboard"));
    connect(back, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->backToDashboard();
    });
    ledgerRow->addWidget(back);
    ledgerRow->addStretch(1);
    // Both icons belong to the ledger header, so they vanish with it on the dashboard, which has
    // its own add button.
    ledgerRow->addWidget(m_searchIcon);
    ledgerRow->addWidget(m_addIcon);
    stack->addWidget(m_ledgerHeader);
    return box;
}

// Called by renderPanels() when the search opens, and sets m_searchField and m_searchClear as
// well. These live as long as the panel and are set to null together with it.
QWidget *FinancePage::buildSearchPanel()
{
    auto *panel = new FinanceFloatingPanel(0.1, m_host);
    panel->setObjectName(QStringLiteral("financeSearchPanel"));
    auto *row = new QHBoxLayout(panel);
    // The first number of each sum is the shadow margin, the second the padding inside the card.
    row->setContentsMargins(8 + 16, 2 + 16, 8 + 16, 14 + 16);
    row->setSpacing(10);
    auto *glass = new QLabel(panel);
    glass->setPixmap(Symbols::pixmap(QStringLiteral("magnifyingglass"), 15,
                                     Palette::mutedInkColor(), devicePixelRatioF()));
    row->addWidget(glass);
    m_searchField = new QLineEdit(panel);
    m_searchField->setObjectName(QStringLiteral("financeSearchField"));
    m_searchField->setPlaceholderText(kitText(QT_TRANSLATE_NOOP("Kelvra", "搜索流水")));
    m_searchField->setFont(KelvraFonts::system(13, QFont::Medium));
    m_searchField->setFrame(false);
    m_searchField->setFixedHeight(32);
    FieldColors::apply(m_searchField, Palette::inkColor(), Palette::mutedInkColor());
    m_searchField->setText(m_model->ledger().filters().query);
    // textEdited reports typing but not setText(), so the text that renderPanels() writes into the
    // field does not come back as a new query.
    connect(m_searchField, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->ledger().setQuery(text);
    });
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        if (m_model)
            m_model->ledger().closePopovers();
    });
    row->addWidget(m_searchField, 1);
    m_searchClear
        = new PlainSymbolButton(QStringLiteral("xmark.circle.fill"), 15, QSize(22, 22), panel);
    m_searchClear->setObjectName(QStringLiteral("financeSearchClear"));
    m_searchClear->setSymbolColor(Palette::mutedInkColor());
    m_searchClear->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "清除搜索")));
    connect(m_searchClear, &QAbstractButton::clicked, this, [this] {
        if (!m_model)
            return;
        m_searchField->clear();
        // Emptying the field does not count as typing, so the query is cleared explicitly.
        m_model->ledger().setQuery(QString());
    });
    row->addWidget(m_searchClear);
    // The height is 32 for the field, 32 for the padding above and below, and 16 for the shadow
    // margins: 80 in all, for a card of 64.
    panel->setFixedSize(panelWidth + 16, 32 + 32 + 16);
    return panel;
}

// Fixes the width alone; the height follows the contents, as the clear row comes and goes, and
// placePanels() adjusts it. The values shown are filled in by renderPanels(), right after the
// panel is built.
QWidget *FinancePage::buildFilterPanel()
{
    auto *panel = new FinanceFloatingPanel(0.1, m_host);
    panel->setObjectName(QStringLiteral("financeFilterPanel"));
    panel->setFixedWidth(panelWidth + 16);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(8 + 16, 2 + 16, 8 + 16, 14 + 16);
    column->setSpacing(6);

    auto *projectRow = new QWidget(panel);
    projectRow->setMinimumHeight(36);
    auto *projectLayout = new QHBoxLayout(projectRow);
    projectLayout->setContentsMargins(0, 0, 0, 0);
    projectLayout->setSpacing(8);
    projectLayout->addWidget(
        captionLabel(QString::fromUtf8(FinanceWords::projectFieldTitle.source), projectRow));
    projectLayout->addStretch(1);
    m_projectFilter
        = new MenuFieldLabel(QString(), KelvraTextRole::Caption, false, false, projectRow);
    m_projectFilter->setObjectName(QStringLiteral("financeProjectFilter"));
    m_projectFilter->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "筛选项目")));
    connect(m_projectFilter, &QAbstractButton::clicked, this, [this] {
        if (!m_model)
            return;
        // Built afresh for each click, so the projects and the check mark match the ledger at that
        // moment. popup() returns at once, so the menu has to live on the heap, and it deletes
        // itself on closing.
        auto *menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("financeProjectFilterMenu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const QString current = m_model->ledger().filters().project;
        QAction *all = menu->addAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "全部项目")));
        all->setCheckable(true);
        all->setChecked(current.isEmpty());
        connect(all, &QAction::triggered, this, [this] {
            if (m_model)
                m_model->ledger().setProject(QString());
        });
        for (const FinanceProjectOption &option : m_model->ledger().projectFilterOptions()) {
            QAction *action = menu->addAction(option.name);
            action->setCheckable(true);
            action->setChecked(option.key == current);
            action->setData(option.key);
            // Copied for the handler, which runs after the loop and its option are gone.
            const QString key = option.key;
            connect(action, &QAction::triggered, this, [this, key] {
                if (m_model)
                    m_model->ledger().setProject(key);
            });
        }
        menu->popup(m_projectFilter->mapToGlobal(QPoint(0, m_projectFilter->height())));
    });
    projectLayout->addWidget(m_projectFilter);
    column->addWidget(projectRow);
    column->addWidget(hairline(panel));

    m_statusFilter = new FinanceDropdown(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "收支")),
                                         QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "筛选收支")),
                                         36, KelvraTextRole::Caption, panel);
    m_statusFilter->setObjectName(QStringLiteral("financeStatusFilter"));
    // These options are fixed, so they are set once here. The categories depend on the records,
    // and renderPanels() sets them again each time.
    m_statusFilter->setOptions(FinanceLedgerRules::statusOptions());
    connect(m_statusFilter, &FinanceDropdown::picked, this, [this](const QString &option) {
        // The dropdown hands over the displayed option; the ledger turns it into the stored
        // status.
        if (m_model)
            m_model->ledger().pickStatusOption(option);
    });
    column->addWidget(m_statusFilter);
    column->addWidget(hairline(panel));

    m_categoryFilter = new FinanceDropdown(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "类型")),
                                           QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "筛选类型")),
                                           36, KelvraTextRole::Caption, panel);
    m_categoryFilter->setObjectName(QStringLiteral("financeCategoryFilter"));
    connect(m_categoryFilter, &FinanceDropdown::picked, this, [this](const QString &option) {
        if (m_model)
            m_model->ledger().setCategory(option);
    });
    column->addWidget(m_categoryFilter);

    // A wrapper around the button, so that hiding it also takes away the 6 points of space above
    // it.
    m_clearFilters = new QWidget(panel);
    auto *clearRow = new QHBoxLayout(m_clearFilters);
    clearRow->setContentsMargins(0, 6, 0, 0);
    clearRow->addStretch(1);
    auto *clear = new PlainSymbolButton(QStringLiteral("arrow.uturn.backward"), 15, QSize(24, 24),
                                        m_clearFilters);
    clear->setObjectName(QStringLiteral("financeClearFilters"));
    clear->setSymbolColor(Palette::mutedInkColor());
    clear->setToolTip(kitText(QT_TRANSLATE_NOOP("Kelvra", "清除筛选")));
    clear->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "清除筛选")));
    connect(clear, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->ledger().clearFilters();
    });
    clearRow->addWidget(clear);
    column->addWidget(m_clearFilters);
    return panel;
}

void FinancePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cover and the panels are in no layout of m_host, so they have to follow its size by
    // hand.
    m_cover->setGeometry(m_host->rect());
    placePanels();
}

void FinancePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_model)
        m_model->appeared();
}

void FinancePage::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimising the window also sends a hide event, but the widget still counts as visible then.
    // The model hears of a disappearance only when the page is really hidden.
    if (m_model && !isVisible())
        m_model->disappeared();
}

// Works out positions for the visible cards and then shifts each widget by its shadow margins, 8
// to the right and 2 up. On a standalone page with a host 1000 wide, `right` is 960; a search
// panel 336 wide goes to x 632, so its card spans 640 to 960.
void FinancePage::placePanels()
{
    const bool standalone = m_model && m_model->isStandalone();
    const int right = m_host->width() - (standalone ? 40 : 0);
    const int ledgerTop = standalone ? 140 : 136;
    if (m_searchPanel) {
        const int top = standalone ? 56 : 52;
        m_searchPanel->move(right - m_searchPanel->width() + 8, top - 2);
    }
    if (m_filterPanel) {
        // The panel's height changes with its clear row, so it is measured again before each
        // placement.
        m_filterPanel->adjustSize();
        m_filterPanel->move(right - 24 - m_filterPanel->width() + 8, ledgerTop - 2);
    }
    int layerTop = ledgerTop;
    if (m_calendar) {
        const int top = m_calendarForDashboard ? 56 : ledgerTop;
        const int trailing = m_calendarForDashboard ? 0 : 24;
        // The calendar sits inside a floating frame, and it is the frame that is moved.
        QWidget *frame = m_calendar->parentWidget();
        frame->adjustSize();
        frame->move(right - trailing - frame->width() + 8, top - 2);
        layerTop = top;
    }
    // The layer starts at the panel's level and leaves the header above it clickable. The max()
    // keeps its height from going negative in a host shorter than layerTop.
    m_clickAway->setGeometry(0, layerTop, m_host->width(),
                             std::max(0, m_host->height() - layerTop));
}

// Can run any number of times: it compares nothing with an earlier state, but sets the widgets
// from the model and leaves existing panels in place. renderPanels() and renderRecordPanel() rely
// on the null test made here.
void FinancePage::render()
{
    if (!m_model)
        return;
    const FinancePageModel &model = *m_model;
    const FinanceLedgerModel &ledger = model.ledger();
    const bool deleting = model.deletion().isDeleting();
    const bool dashboard = model.showsDashboard();
    if (m_dashboardHeader) {
        m_dashboardHeader->setVisible(dashboard);
        m_ledgerHeader->setVisible(!dashboard);
        m_addFromDashboard->setEnabled(!deleting && model.canEditLedger());
        m_periodButton->setLabel(model.dashboardSelection().label());
    }
    // A query keeps the icon lit after its panel has closed, as a sign that the list is still
    // narrowed.
    m_searchIcon->setActive(ledger.searchOpen() || !ledger.filters().query.isEmpty());
    m_addIcon->setEnabled(model.canAdd());

    if (!model.hint().isEmpty()) {
        m_hint->setTextColor(Palette::dangerRed());
        m_hint->setMessage(model.hint());
        m_hint->show();
    } else if (model.isLoading() && model.rows().isEmpty()) {
        m_hint->setTextColor(Palette::mutedInkColor());
        m_hint->setMessage(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "正在读取流水")));
        m_hint->show();
    } else {
        m_hint->setMessage(QString());
        m_hint->hide();
    }
    m_sections->setCurrentIndex(dashboard ? 0 : 1);
    m_card->render();

    m_cover->setCoverVisible(deleting);
    const FinanceDeletion &deletion = model.deletion();
    // The item is the record's id, which the confirmation hands back to confirm(). An invalid
    // QVariant stands for no pending deletion.
    m_confirmation->setItem(deletion.showsConfirmation() ? QVariant(deletion.pendingDelete()->id)
                                                         : QVariant());
    const qsizetype chosen = ledger.visibleSelectedIds().size();
    m_batchConfirmation->setEnabled(!deleting);
    // The item is the count. Even a count of 0 makes a valid QVariant, so it stays distinct from
    // having no batch pending.
    m_batchConfirmation->setItem(ledger.pendingBatchDelete() ? QVariant(chosen) : QVariant());
    if (m_batchConfirmation->dialog())
        m_batchConfirmation->dialog()->setText(
            kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "删除这 %lld 笔流水？"), chosen));
    renderPanels();
    renderRecordPanel();
}

// Brings the three panels in line with the ledger's flags. An open panel is kept and refreshed,
// not rebuilt, so typing and focus survive a render. Creation comes first, then the stacking, and
// the placement after that, since it needs the final contents.
void FinancePage::renderPanels()
{
    const FinanceLedgerModel &ledger = m_model->ledger();
    if (ledger.searchOpen() && !m_searchPanel) {
        m_searchPanel = buildSearchPanel();
        m_searchPanel->show();
        m_searchPanel->raise();
        // The focus is taken on opening only; doing it on every render would pull it away from
        // other widgets.
        m_searchField->setFocus();
    } else if (!ledger.searchOpen() && m_searchPanel) {
        m_searchPanel->hide();
        // Deleted later because the change may start inside the panel: Return in the search field
        // closes the popovers, and the field must outlive its own signal. The pointers are cleared
        // now, so that the next opening builds a new panel.
        m_searchPanel->deleteLater();
        m_searchPanel = nullptr;
        m_searchField = nullptr;
        m_searchClear = nullptr;
    }
    if (m_searchField) {
        // setText() moves the cursor to the end and drops the undo history, so it is skipped when
        // the text already agrees, as it does while the user types.
        if (m_searchField->text() != ledger.filters().query)
            m_searchField->setText(ledger.filters().query);
        m_searchClear->setVisible(!ledger.filters().query.isEmpty());
    }
    if (ledger.filtersOpen() && !m_filterPanel) {
        m_filterPanel = buildFilterPanel();
        m_filterPanel->show();
        m_filterPanel->raise();
    } else if (!ledger.filtersOpen() && m_filterPanel) {
        m_filterPanel->hide();
        m_filterPanel->deleteLater();
        // The pointers to the panel's children are not cleared. The block below reads them only
        // while m_filterPanel is set, and buildFilterPanel() assigns them anew.
        m_filterPanel = nullptr;
    }
    if (m_filterPanel) {
        // Stands for an empty project filter, and remains if the chosen key is not among the
        // options.
        QString projectName = kitText(QT_TRANSLATE_NOOP("Kelvra", "全部项目"));
        for (const FinanceProjectOption &option : ledger.projectFilterOptions()) {
            if (option.key == ledger.filters().project) {
                projectName = option.name;
                break;
            }
        }
        m_projectFilter->setValue(projectName);
        m_statusFilter->setValue(FinanceLedgerRules::statusDisplay(ledger.filters().status));
        m_categoryFilter->setOptions(ledger.categoryFilterOptions());
        m_categoryFilter->setValue(ledger.filters().category);
        m_clearFilters->setVisible(ledger.filtersActive());
    }

    // The calendar serves the dashboard period on the dashboard, else the ledger's.
    const bool wantsCalendar = ledger.calendarOpen();
    const FinancePageModel::CalendarSetup setup = m_model->calendarSetup();
    // The selection, units and limits are handed over at construction, so a calendar made for the
    // dashboard cannot serve the ledger. It is taken down here and built again below in the same
    // call.
    if (m_calendar && (!wantsCalendar || m_calendarForDashboard != setup.servesDashboard)) {
        QWidget *frame = m_calendar->parentWidget();
        frame->hide();
        frame->deleteLater();
        m_calendar = nullptr;
    }
    if (wantsCalendar && !m_calendar) {
        auto *frame = new FinanceFloatingPanel(0.12, m_host);
        frame->setObjectName(QStringLiteral("financeCalendarPanel"));
        auto *layout = new QVBoxLayout(frame);
        // One point inside the card: the rim stays in sight around the calendar.
        layout->setContentsMargins(9, 3, 9, 15);
        FinanceReportCalendarModel::Settings settings;
        settings.historyStart = m_model->historyStart();
        settings.allowedUnits = setup.units;
        settings.allowsAll = setup.allowsAll;
        settings.allowsFuture = setup.allowsFuture;
        m_calendar = new FinanceReportCalendarView(setup.selection, settings,
                                                   m_model->clock().now(), frame);
        KitEnvironment::setChipSurface(m_calendar, ChipSurface::Light);
        m_calendar->setCornerRadius(panelRadius - 1);
        layout->addWidget(m_calendar);
        connect(m_calendar, &FinanceReportCalendarView::selected, this,
                [this](const FinanceReportSelection &selection) {
                    if (m_model)
                        m_model->applyCalendarSelection(selection);
                });
        m_calendarForDashboard = setup.servesDashboard;
        frame->show();
        frame->raise();
    } else if (m_calendar) {
        // A calendar that stays open takes over a changed history start; its other settings remain
        // those it was built with.
        m_calendar->setHistoryStart(m_model->historyStart());
    }
    const bool anyPanel = m_searchPanel || m_filterPanel || m_calendar;
    m_clickAway->setVisible(anyPanel);
    if (anyPanel) {
        // The layer goes above the sections, then the panels above the layer; the other way round,
        // the layer would swallow clicks meant for a panel.
        m_clickAway->raise();
        for (QWidget *panel :
             {m_searchPanel, m_filterPanel, m_calendar ? m_calendar->parentWidget() : nullptr}) {
            if (panel)
                panel->raise();
        }
    }
    placePanels();
    // Last of all the cover, so that no panel can be used while a deletion runs.
    m_cover->raise();
}

void FinancePage::renderRecordPanel()
{
    ReceiptFormModel *form = m_model->form();
    // A sheet is bound to the form it was built with. When the model changes to another form, the
    // old host is released first, so that the call below builds a sheet for the new one.
    if (form != m_shownForm)
        m_recordHost.sync(false, [] { return nullptr; });
    m_shownForm = form;
    m_recordHost.sync(form != nullptr, [this, form] {
        MacOverlayHost::Options options;
        options.panelWidth = recordPanelWidth;
        options.panelHeight = recordPanelHeight;
        // The closures outlive this call, so they hold a QPointer, which turns null if the model
        // is destroyed. Closing is then allowed and has nothing left to do.
        QPointer<FinancePageModel> model = m_model;
        options.canClose = [model] { return !model || model->recordSheetCanClose(); };
        auto *sheet = new ReceiptFormSheet(form);
        // A form without a row is a new record. The answer is read once and captured, so that
        // closing matches the way the panel was opened even if the form's state changes in
        // between.
        const bool creating = !form->state().row;
        auto *host = new MacOverlayHost(
            sheet, options,
            [model, creating] {
                if (!model)
                    return;
                if (creating)
                    model->closeNewRecordPanel();
                else
                    model->closeRecordSheet();
            },
            this);
        host->setObjectName(creating ? QStringLiteral("financeNewRecordPanel")
                                     : QStringLiteral("financeRecordPanel"));
        return host;
    });
}
