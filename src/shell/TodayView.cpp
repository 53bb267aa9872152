/*
 * Builds the main window from stacked layers: move fill, background, a shell with sidebar and
 * pages, window buttons and a rim. State flows one way: a sidebar click calls setTab() on the
 * model, the model reports `changed`, and render() pushes the state into the sidebar, the page
 * stack and the sheets. routePage() picks the page or the permission gate and animates a newly
 * shown page. The layers have no common layout, so layoutLayers() sizes and orders them on a
 * resize.
 */
#include "TodayView.h"

#include "ApplicationMenu.h"
#include "ApplicationMenuButton.h"
#include "HomePage.h"
#include "KitEnvironment.h"
#include "MacPageOverlayBridge.h"
#include "MacSidebar.h"
#include "MacTrafficLights.h"
#include "MacWindowMoveFill.h"
#include "MainWindowModel.h"
#include "Motion.h"
#include "PageStack.h"
#include "PageWash.h"
#include "Palette.h"
#include "ReadPermissionGate.h"
#include "SheetReconciler.h"
#include "ShellPages.h"
#include "ShellSheets.h"
#include "TaskDetailSheets.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// How far below its place a page shown anew starts.
constexpr int pageRise = 8;

// The glass rim along the window's rounded edge; takes no clicks.
class WindowRim : public QWidget
{
public:
    explicit WindowRim(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole line inside
        // the widget: at a width of 100 the path runs from 0.5 to 99.5 and the line covers 0 to 1
        // and 99 to 100. The radius of 27.5 plus half the pen gives an outer corner of 28.
        const QRectF rim = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(QBrush(Palette::glassRimGradient(rim)), 1));
        painter.drawRoundedRect(rim, 27.5, 27.5);
    }
};

} // namespace

// Creation order is the first stacking order, as later siblings lie above earlier ones. m_shell
// must be declared before m_sidebar and m_pageArea, which take it as parent, and m_pageArea before
// m_pages.
TodayView::TodayView(MainWindowModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_bridge(new MacPageOverlayBridge(this))
    , m_moveFill(new MacWindowMoveFill(this))
    , m_wash(new PageWash(PageWashKind::Notice, this))
    , m_shell(new QWidget(this))
    , m_sidebar(new MacSidebar(model->pages(), m_shell))
    , m_pageArea(new QWidget(m_shell))
    , m_pages(new PageStack(model->pages(), model->pageContext(), m_pageArea))
    , m_lights(new MacTrafficLights(this))
    , m_menuButton(new ApplicationMenuButton(this))
    , m_rim(new WindowRim(this))
    , m_sheets(std::make_unique<SheetReconciler>(model->pages(), model->pageContext(), this))
{
    setObjectName(QStringLiteral("todayView"));
    // The background covers the move fill, so it must let mouse events through.
    m_wash->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_shell->setAttribute(Qt::WA_NoSystemBackground);
    auto *row = new QHBoxLayout(m_shell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_sidebar);
    row->addWidget(m_pageArea, 1);
    auto *pageLayout = new QVBoxLayout(m_pageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_pages);
    // The pages and their overlays find the overlay bridge; the sidebar does not get it.
    KitEnvironment::setPageOverlayBridge(m_pageArea, m_bridge);
    KitEnvironment::setPageOverlayBridge(this, m_bridge);
    KitEnvironment::setPageOverlayBridge(m_sidebar, nullptr);

    // Presses on empty parts of the shell pass up to this view, which moves the window.

    connect(m_sidebar, &MacSidebar::selectRequested, model, &MainWindowModel::setTab);
    connect(model, &MainWindowModel::changed, this, &TodayView::render);
    render();
}

// Defined here because destroying the reconciler held by m_sheets needs its complete type, which
// this source includes.
TodayView::~TodayView() = default;

QWidget *TodayView::currentPage() const
{
    return m_pages->currentWidget();
}

MacOverlayHost *TodayView::sheetHost(const QString &kind) const
{
    return m_sheets->host(kind);
}

MacOverlayHost *TodayView::taskDetailHost() const
{
    return sheetHost(TaskDetailSheets::taskDetailKind);
}

MacOverlayHost *TodayView::alertHost() const
{
    return sheetHost(ShellSheets::alertKind);
}

void TodayView::render()
{
    // The model can go before the view, and a late call then has nothing to show.
    if (!m_model)
        return;
    m_sidebar->setShowsNoticeDot(m_model->showsNoticeDot());
    m_sidebar->setShowsFinance(m_model->showsFinance());
    m_sidebar->setAllowedTabs(m_model->allowedTabs());
    m_sidebar->setSelection(m_model->tab());
    m_sidebar->setEnabled(!m_model->isSidebarBusy());
    routePage();
    m_sheets->reconcile();
    // Reconciling can add sheets as new children on top, so the rim is raised again after it.
    m_rim->raise();
}

ReadPermissionGate *TodayView::gate()
{
    // Made when a tab is first refused and then reused, so the sign-out connection exists once.
    if (!m_gate) {
        m_gate = new ReadPermissionGate(m_pages);
        connect(m_gate, &ReadPermissionGate::signOutRequested, m_model.data(),
                &MainWindowModel::signOut);
        m_pages->addWidget(m_gate);
    }
    return m_gate;
}

void TodayView::routePage()
{
    const AppTab tab = m_model->tab();
    const bool gated = !m_model->allowsTab(tab);
    // Read before the switch below, as it decides whether the page is newly shown.
    QWidget *before = m_pages->currentWidget();
    QWidget *page = nullptr;
    if (gated) {
        page = gate();
        m_pages->setCurrentWidget(page);
    } else {
        page = m_pages->showPage(tab);
    }
    // No entrance for the page already shown, since render() runs on any model change and would
    // restart it; none either for the first page, for the gate or with reduced motion.
    if (!page || page == before || !before || gated || Motion::reduceMotion())
        return;
    // A page shown anew fades in while it slides up 8 points into place. The page is moved
    // within the stack, not laid out again, so its content keeps its size as it slides.
    const Motion::Curve curve = Motion::pageSpring();
    // A page left and shown again quickly may still be running its last entrance. That animation
    // has to go before setGraphicsEffect() below deletes the old effect, which its callback still
    // points to.
    delete page->findChild<QVariantAnimation *>(QStringLiteral("pageEntrance"),
                                                Qt::FindDirectChildrenOnly);
    auto *effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0);
    page->setGraphicsEffect(effect);
    auto *animation = new QVariantAnimation(page);
    animation->setObjectName(QStringLiteral("pageEntrance"));
    animation->setDuration(curve.durationMs);
    animation->setEasingCurve(curve.easing);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QPointer<QWidget> shown = page;
    PageStack *stack = m_pages;
    // Maps the eased value to opacity and offset: t = 0.25 gives an opacity of 0.25 and qRound(8 *
    // 0.75) = 6 points below the resting place. The resting place is read anew on each step, so a
    // resize during the slide is followed.
    const auto place = [shown, stack, effect](double t) {
        if (!shown)
            return;
        effect->setOpacity(t);
        const QPoint rest = stack->contentsRect().topLeft();
        shown->move(rest.x(), rest.y() + qRound(pageRise * (1 - t)));
    };
    // Hides and lowers the page before the animation starts, so it is not drawn at its final place
    // first.
    place(0);
    connect(animation, &QVariantAnimation::valueChanged, page,
            [place](const QVariant &value) { place(value.toDouble()); });
    // Removing the effect also deletes it, and the page paints directly again. The last move sets
    // the exact resting place whatever value the curve ended on.
    connect(animation, &QVariantAnimation::finished, page, [shown, stack] {
        if (!shown)
            return;
        shown->setGraphicsEffect(nullptr);
        shown->move(stack->contentsRect().topLeft());
    });
    // The animation deletes itself when it stops, so the search by name above finds just an
    // entrance that has not ended.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TodayView::layoutLayers()
{
    const QRect bounds = rect();
    m_moveFill->setGeometry(bounds);
    m_wash->setGeometry(bounds);
    m_shell->setGeometry(bounds);
    // The same offsets as in SignInSideView, (20, 14), so the buttons keep their place when the
    // main window replaces the sign-in side.
    m_lights->move(24 - 4, 18 - 4);
    m_menuButton->move(m_lights->geometry().right() + 10, 18 - 4);
    m_menuButton->raise();
    m_lights->raise();
    m_rim->setGeometry(bounds);
    // Raised last to lie over the buttons; it lets mouse events through, so they stay clickable.
    m_rim->raise();
}

void TodayView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLayers();
}

void TodayView::mousePressEvent(QMouseEvent *event)
{
    // Reached by presses that no child took; one that starts no window move goes on to the default
    // handler.
    if (!ApplicationMenu::startMove(this, event))
        QWidget::mousePressEvent(event);
}

void TodayView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!ApplicationMenu::popup(event))
        QWidget::contextMenuEvent(event);
}
