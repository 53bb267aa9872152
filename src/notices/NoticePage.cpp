/*
 * Shows the notices to be handled as a tabbed grid of rows, with overlays for review, return,
 * dispatch and termination above it. The page keeps little state of its own: render() reads the
 * state of the model's flows and brings the widgets in line with it, while clicks and typed text
 * are passed to those flows. Model signals request a new render, which waits until the page is
 * visible. The full list, each tab's selection from it and the project names are cached until the
 * model hands out a different list. A timer renews the ages in between.
 */
#include "NoticePage.h"

#include "Clock.h"
#include "EmptyValueMark.h"
#include "HandleCard.h"
#include "HandleDispatchFlow.h"
#include "HandleListFlow.h"
#include "HandleReviewFlow.h"
#include "HandleTerminationFlow.h"
#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "LazyTileGrid.h"
#include "Localizer.h"
#include "MacOverlayHost.h"
#include "MacPageTitle.h"
#include "MacReasonPrompt.h"
#include "MacTaskTerminationPrompt.h"
#include "NoticeKind.h"
#include "NoticePageModel.h"
#include "NoticeRow.h"
#include "NoticeTabBar.h"
#include "Palette.h"
#include "ShownRender.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int gridSpacing = 12;

} // namespace

NoticePage::NoticePage(NoticePageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("page-notice"));
    // Lets the page itself take keyboard focus, so that F5 reaches keyPressEvent() even when no
    // child has it.
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(KitMetrics::pageMargin, 0, KitMetrics::pageMargin, 0);
    layout->setSpacing(0);
    layout->addWidget(
        new MacPageTitle(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "处理中心")), this));

    m_body = new QStackedWidget(this);
    m_signedOut = new EmptyValueMark(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"))), 280, m_body);
    // The order of insertion counts: this mark becomes index 0 and the list, added further down,
    // index 1, and render() chooses between them by number.
    m_body->addWidget(m_signedOut);

    auto *list = new QWidget(m_body);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KitMetrics::tileSpacing);
    auto *header = new QWidget(list);
    header->setMinimumHeight(48);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(KitMetrics::tileSpacing);
    auto *pending = new QLabel(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "待处理"))), header);
    pending->setFont(KelvraFonts::system(22, QFont::DemiBold));
    headerRow->addWidget(pending);
    headerRow->addSpacing(8);
    m_tabs = new NoticeTabBar(handleTabs(), header);
    headerRow->addWidget(m_tabs, 1);
    // A press only informs the flow; the selected tab is set in renderList() from the flow's
    // state.
    connect(m_tabs, &NoticeTabBar::tabPressed, model->list(), &HandleListFlow::setHandleTab);
    column->addWidget(header);

    m_scroll = new QScrollArea(list);
    m_scroll->setObjectName(QStringLiteral("macHandleScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    // Without indicators, as the list is drawn.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hidden bar still holds the scroll position, and renderList() uses it to return to the
    // top.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, KitMetrics::sectionGap);
    m_empty = new EmptyValueMark(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"))),
                                 180, content);
    contentColumn->addWidget(m_empty);
    // The first function makes an empty row and the second fills it for a grid index. The second
    // casts its tile to NoticeRow, so the first must never return another type.
    m_grid = new LazyTileGrid(
        [this](QWidget *parent) {
            auto *row = new NoticeRow(m_model->clock(), parent);
            row->setOpenable(true);
            // The row is asked for its item at the moment of the click, so the notice opened is
            // the one it was last given.
            connect(row, &NoticeRow::openRequested, this, [this, row] {
                if (m_model)
                    m_model->list()->openHandleItem(row->item());
            });
            return row;
        },
        [this](QWidget *tile, qsizetype index) {
            auto *row = static_cast<NoticeRow *>(tile);
            // The index counts within the current tab and m_positions translates it to the full
            // list. With positions {0, 3, 5}, index 1 shows m_allItems.at(3).
            const NoticeItem &item = m_allItems.at(m_positions.at(index));
            row->setObjectName(QStringLiteral("noticeRow-") + item.id());
            row->setItem(item, m_now, projectName(item));
        },
        content);
    m_grid->setObjectName(QStringLiteral("macHandleGrid"));
    contentColumn->addWidget(m_grid);
    contentColumn->addStretch(1);
    // QScrollArea::setWidget() switches the widget's background fill on, which is why it is
    // switched off again afterwards.
    m_scroll->setWidget(content);
    // The page wash shows through the list.
    content->setAutoFillBackground(false);
    m_grid->setScrollArea(m_scroll);
    m_scroll->installEventFilter(this);
    column->addWidget(m_scroll, 1);
    m_body->addWidget(list);
    layout->addWidget(m_body, 1);

    m_minute = new QTimer(this);
    m_minute->setInterval(60 * 1000);
    connect(m_minute, &QTimer::timeout, this, &NoticePage::refreshAges);
    m_minute->start();
    // Needed before the first render, which passes it to the rows. Afterwards only the timer moves
    // it, so rows share one time that can lag the clock by about a minute.
    m_now = model->clock().now();

    // Changes made while another page shows are rendered when this one shows again.
    auto *shown = new ShownRender(this, [this] { render(); });
    connect(model, &NoticePageModel::changed, shown, &ShownRender::request);
    connect(model, &NoticePageModel::itemsChanged, shown, &ShownRender::request);
    render();
}

QList<NoticeItem> NoticePage::shownItems() const
{
    QList<NoticeItem> items;
    items.reserve(m_positions.size());
    for (const qsizetype position : m_positions)
        items << m_allItems.at(position);
    return items;
}

// Gives each existing tile its own item again with the new time. A tile filled later picks up
// m_now in the fill function.
void NoticePage::refreshAges()
{
    if (!m_model)
        return;
    m_now = m_model->clock().now();
    for (QWidget *tile : m_grid->tiles()) {
        auto *row = static_cast<NoticeRow *>(tile);
        row->setItem(row->item(), m_now, projectName(row->item()));
    }
}

void NoticePage::render()
{
    if (!m_model)
        return;
    m_body->setCurrentIndex(m_model->isSignedIn() ? 1 : 0);
    renderList();
    renderPanels();
}

void NoticePage::renderList()
{
    const QString tab = m_model->list()->state().handleTab;
    m_tabs->setSelected(tab);
    // The board hands out the same shared list until the store or the board changes; the tabs'
    // lists are made once per such list.
    // While the board builds a list that moved, the page keeps showing the one it has.
    const QList<NoticeItem> all = m_model->list()->shownHandleItems();
    // Compares the shared storage, not the items, so an unchanged list costs next to nothing. Read
    // m_allItems only through const access such as at(): a call that detaches it would give it
    // separate storage, and the caches would be rebuilt on every render. An empty list always
    // takes this branch.
    if (!all.isSharedWith(m_allItems) || all.isEmpty()) {
        m_allItems = all;
        m_allKeys.clear();
        m_allKeys.reserve(all.size());
        for (const NoticeItem &item : all)
            m_allKeys << item.id();
        m_tabLists.clear();
        m_projectNames.clear();
    }
    // A tab's entry is made when the tab is first shown for this list. Its two lists run in
    // parallel: for ids a, b, c, d and positions {1, 3}, the keys are b, d.
    auto list = m_tabLists.find(tab);
    if (list == m_tabLists.end()) {
        TabList made;
        made.positions = HandleListFlow::handlePositions(m_allItems, tab);
        made.keys.reserve(made.positions.size());
        for (const qsizetype position : std::as_const(made.positions))
            made.keys << m_allKeys.at(position);
        list = m_tabLists.insert(tab, made);
    }
    // Has to be replaced before the grid gets its new keys, because the fill function looks items
    // up through it.
    m_positions = list->positions;
    const QStringList &keys = list->keys;
    m_empty->setVisible(keys.isEmpty());
    m_grid->setVisible(!keys.isEmpty());
    fitGrid();
    m_grid->setKeys(keys);
    // Only a change of tab returns to the top; new data in the same tab leaves the scroll position
    // alone.
    if (tab != m_shownTab) {
        m_shownTab = tab;
        m_scroll->verticalScrollBar()->setValue(0);
    }
}

// Asks the model once per notice id and remembers the answer, even an empty one. renderList()
// drops the names together with the list, so a changed project name shows once a different list
// arrives.
QString NoticePage::projectName(const NoticeItem &item)
{
    const QString id = item.id();
    auto known = m_projectNames.constFind(id);
    if (known == m_projectNames.cend())
        known = m_projectNames.insert(id, m_model->projectName(item.task));
    return *known;
}

// Runs on each render and whenever the page or the list area is resized, as the number of columns
// follows from the width.
void NoticePage::fitGrid()
{
    const int width = m_scroll->width();
    m_grid->setShape(
        {columnCount(width), 0, NoticeRow::tileHeight, gridSpacing, QMargins(), std::nullopt});
}

// Whether an overlay exists follows from flow state alone. Closing one therefore calls the flow,
// which clears its state, instead of hiding the widget here; a widget hidden directly would
// disagree with the state at the next render.
void NoticePage::renderPanels()
{
    const HandleReviewFlow::State &reviewState = m_model->reviews()->state();
    const HandleDispatchFlow::State &dispatchState = m_model->dispatch()->state();
    const HandleTerminationFlow::State &terminationState = m_model->terminations()->state();
    MacOverlayHost *review = m_reviewHost.sync(reviewState.reviewItem.has_value(), [this] {
        MacOverlayHost::Options options;
        options.panelWidth = KitMetrics::panelWidth;
        options.canClose
            = [model = m_model] { return model && model->reviews()->canCloseReview(); };
        auto *host = new MacOverlayHost(
            new HandleCard(m_model, HandleCard::Mode::Review), options,
            [model = m_model] {
                if (model)
                    model->reviews()->closeReview();
            },
            this);
        host->setObjectName(QStringLiteral("handleReviewPanel"));
        return host;
    });
    // The card is locked while the return prompt lies above it or a review is running, so no
    // second decision can be made from it.
    if (review)
        review->content()->setEnabled(!reviewState.showingReturnReason && !reviewState.reviewing);

    // The item is required too, so the prompt goes away with its review even if the flag is still
    // set.
    const bool showsReturn = reviewState.reviewItem && reviewState.showingReturnReason;
    m_returnHost.sync(showsReturn, [this] {
        m_returnPrompt
            = new MacReasonPrompt(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "驳回原因")), 2000,
                                  QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "退回中…")));
        MacOverlayHost::Options options;
        options.panelWidth = KitMetrics::promptWidth;
        options.fitsContent = true;
        options.canClose
            = [model = m_model] { return model && model->reviews()->canCloseReturnPrompt(); };
        auto *host = new MacOverlayHost(
            m_returnPrompt, options,
            [model = m_model] {
                if (model)
                    model->reviews()->cancelReturnReason();
            },
            this);
        host->setObjectName(QStringLiteral("handleReturnPanel"));
        connect(m_returnPrompt, &MacReasonPrompt::reasonEdited, m_model->reviews(),
                &HandleReviewFlow::setReturnReason);
        connect(m_returnPrompt, &MacReasonPrompt::cancelled, m_model->reviews(),
                &HandleReviewFlow::cancelReturnReason);
        // The work returned by the flow is handed to the model to run, as with termination and
        // refresh, so the page does not wait for it.
        connect(m_returnPrompt, &MacReasonPrompt::confirmed, this, [this] {
            if (m_model)
                m_model->startHandleTask(m_model->reviews()->returnReview());
        });
        return host;
    });
    if (m_returnPrompt) {
        // Typed text makes a round trip: reasonEdited stores it in the flow and a render writes it
        // back, which keeps the flow's copy the one that counts.
        m_returnPrompt->setReason(reviewState.returnReason);
        m_returnPrompt->setHint(reviewState.returnHint);
        m_returnPrompt->setBusy(reviewState.reviewing);
    }

    MacOverlayHost *dispatch = m_dispatchHost.sync(dispatchState.dispatchItem.has_value(), [this] {
        MacOverlayHost::Options options;
        options.panelWidth = KitMetrics::panelWidth;
        options.canClose
            = [model = m_model] { return model && model->dispatch()->canCloseDispatch(); };
        auto *host = new MacOverlayHost(
            new HandleCard(m_model, HandleCard::Mode::Dispatch), options,
            [model = m_model] {
                if (model)
                    model->dispatch()->closeDispatch();
            },
            this);
        host->setObjectName(QStringLiteral("handleDispatchPanel"));
        return host;
    });
    // Locked for three reasons: the termination prompt is open, a dispatch is running, or a
    // termination is running.
    if (dispatch)
        dispatch->content()->setEnabled(!terminationState.showingDispatchTermination
                                        && !dispatchState.dispatching
                                        && !terminationState.terminatingDispatch);

    const bool showsTermination
        = dispatchState.dispatchItem && terminationState.showingDispatchTermination;
    // Unlike the other three overlays, this prompt is created directly on the page without a
    // MacOverlayHost around it.
    MacTaskTerminationPrompt *termination = m_terminationPrompt.sync(showsTermination, [this] {
        auto *prompt = new MacTaskTerminationPrompt(this);
        prompt->setObjectName(QStringLiteral("handleTerminationPanel"));
        connect(prompt, &MacTaskTerminationPrompt::reasonEdited, m_model->terminations(),
                &HandleTerminationFlow::setDispatchTerminationReason);
        connect(prompt, &MacTaskTerminationPrompt::cancelled, m_model->terminations(),
                &HandleTerminationFlow::cancelDispatchTermination);
        connect(prompt, &MacTaskTerminationPrompt::confirmed, this, [this] {
            if (m_model)
                m_model->startHandleTask(m_model->terminations()->terminateDispatch());
        });
        return prompt;
    });
    if (termination) {
        termination->setReason(terminationState.dispatchTerminationReason);
        termination->setHint(terminationState.dispatchTerminationHint);
        // A running dispatch also makes the prompt busy, since both operations concern the same
        // open item.
        termination->setBusy(dispatchState.dispatching || terminationState.terminatingDispatch);
    }
}

void NoticePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_model)
        fitGrid();
}

// The event is only observed: the base class returns false, so the scroll area still handles its
// resize. Its width() already holds the new value at this point.
bool NoticePage::eventFilter(QObject *watched, QEvent *event)
{
    // The list's own width decides the columns.
    if (watched == m_scroll && event->type() == QEvent::Resize && m_model)
        fitGrid();
    return QWidget::eventFilter(watched, event);
}

void NoticePage::keyPressEvent(QKeyEvent *event)
{
    // F5 stands in for pulling the list down.
    if (event->key() == Qt::Key_F5 && m_model) {
        // Returning without the base class leaves the event accepted, so F5 does not travel on to
        // the parent widget; other keys do go to the base class.
        m_model->startHandleTask(m_model->list()->refreshHandleCentre());
        return;
    }
    QWidget::keyPressEvent(event);
}
