/*
 * Lays a layer over its parent that swallows mouse input, and centres a panel with the content on
 * it. If the host covers nearly the whole window it paints the dimming itself; otherwise it keeps
 * a MacOverlayHoleReporter behind the panel for the shared dimmer box. layoutPanel() makes that
 * choice and is run again on resize, move, show and, for a fitted panel, content changes.
 * requestClose() asks the owner to close, while leave() withdraws the overlay from the box and the
 * bridge.
 */
#include "MacOverlayHost.h"

#include "KitEnvironment.h"
#include "MacOverlayHoleReporter.h"
#include "MacPageOverlayBridge.h"
#include "MacWindowDimmerBox.h"
#include "OverlayPanelSurface.h"
#include "Palette.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

MacOverlayHost::MacOverlayHost(QWidget *content, Options options, std::function<void()> onClose,
                               QWidget *parent)
    : QWidget(parent)
    , m_overlayID(QUuid::createUuid())
    , m_options(std::move(options))
    , m_onClose(std::move(onClose))
    , m_content(content)
    , m_panel(new OverlayPanelSurface(this))
    , m_focus(this)
{
    setObjectName(QStringLiteral("macOverlayHost"));
    setAttribute(Qt::WA_NoSystemBackground);
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    if (content) {
        layout->addWidget(content);
        KitEnvironment::setChipSurface(m_panel, ChipSurface::Light);
        // The content closes by the same path as the bridge, so canClose is asked in both cases.
        KitEnvironment::setCloseOverlay(content, [this] { requestClose(); });
        // A panel sized to its content follows it when a line appears or goes.
        if (m_options.fitsContent)
            content->installEventFilter(this);
    }
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    layoutPanel();
}

MacOverlayHost::~MacOverlayHost()
{
    m_focus.gone();
    // Covers a host deleted without being hidden first; if leave() has already run, m_bridge is
    // null and is not unregistered twice.
    leave();
}

QSizeF MacOverlayHost::panelSize(const QSizeF &hostSize, std::optional<double> panelWidth,
                                 std::optional<double> panelHeight)
{
    // Leaves 56 free on each side, but counts the room as at least 360 × 320, so the panel can
    // outgrow a tiny host. With no sizes given, a 1000 × 700 host yields min(888, 640) × min(588,
    // 680) = 640 × 588.
    const double availableWidth = std::max(hostSize.width() - 112, 360.0);
    const double availableHeight = std::max(hostSize.height() - 112, 320.0);
    return QSizeF(std::min(availableWidth, panelWidth.value_or(640)),
                  std::min(availableHeight, panelHeight.value_or(680)));
}

bool MacOverlayHost::coversWindow(const QRectF &windowRect, const QRectF &hostRect)
{
    // Only sizes are compared, not positions. Against a window 1200 wide, a host of 1190 covers
    // and one of 1188 does not, as a difference of 12 is already too much.
    return windowRect.width() > 1 && std::abs(hostRect.width() - windowRect.width()) < 12
        && std::abs(hostRect.height() - windowRect.height()) < 12;
}

bool MacOverlayHost::coversWindow() const
{
    const QWidget *top = window();
    if (!top || top == this)
        return coversWindow(QRectF(QPointF(), QSizeF(size())), QRectF(rect()));
    return coversWindow(QRectF(top->rect()), QRectF(mapTo(top, QPoint(0, 0)), QSizeF(size())));
}

void MacOverlayHost::layoutPanel()
{
    const QSizeF size
        = panelSize(QSizeF(this->size()), m_options.panelWidth, m_options.panelHeight);
    const int width = int(std::round(size.width()));
    int height = int(std::round(size.height()));
    // The width is settled first because wrapping content answers its height for that width. The
    // measured height then replaces the one from panelSize().
    if (m_options.fitsContent && m_content) {
        height = m_content->hasHeightForWidth() ? m_content->heightForWidth(width)
                                                : m_content->sizeHint().height();
    }
    m_panel->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);

    const bool covers = coversWindow();
    if (covers && m_reporter) {
        // The reporter's destructor clears the hole it reported.
        delete m_reporter;
        m_reporter = nullptr;
    } else if (!covers && !m_reporter && window() != this) {
        m_reporter = new MacOverlayHoleReporter(m_overlayID, this);
        m_reporter->show();
    }
    if (m_reporter) {
        m_reporter->setGeometry(m_panel->geometry());
        m_reporter->lower();
        // Called explicitly because a move of the host shifts the panel in the window without a
        // move event for the reporter.
        m_reporter->reportHole();
    }
    update();
}

void MacOverlayHost::requestClose()
{
    if (m_options.canClose && !m_options.canClose())
        return;
    // Retired before the callback, so reportHole() already returns early for this overlay. The
    // callback comes last, as it may destroy the host.
    MacWindowDimmerBox::shared().retire(m_overlayID);
    if (m_onClose)
        m_onClose();
}

void MacOverlayHost::leave()
{
    MacWindowDimmerBox::shared().retire(m_overlayID);
    if (m_bridge) {
        MacPageOverlayBridge *bridge = m_bridge;
        // Cleared before the call, so a leave() entered again from the bridge does not unregister
        // a second time.
        m_bridge = nullptr;
        bridge->unregisterOverlay(m_overlayID);
    }
}

void MacOverlayHost::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restored window, and neither
    // register nor touch the focus. The m_bridge test prevents a double registration.
    if (!m_bridge && !event->spontaneous()) {
        if (auto *bridge
            = qobject_cast<MacPageOverlayBridge *>(KitEnvironment::pageOverlayBridge(this))) {
            m_bridge = bridge;
            bridge->registerOverlay(m_overlayID, [this] { requestClose(); });
        }
    }
    if (!event->spontaneous())
        m_focus.shown();
    layoutPanel();
}

bool MacOverlayHost::focusNextPrevChild(bool next)
{
    // The focus helper gets the Tab move first; the base class acts only when it declines.
    return m_focus.move(next) || QWidget::focusNextPrevChild(next);
}

void MacOverlayHost::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A minimised or hidden window keeps its overlays.
    if (!event->spontaneous() && !window()->isHidden())
        leave();
}

void MacOverlayHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

void MacOverlayHost::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    layoutPanel();
}

bool MacOverlayHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == m_content && event->type() == QEvent::LayoutRequest && !m_relayoutQueued) {
        // Measured once the layout has settled, on the loop's next turn.
        m_relayoutQueued = true;
        // The flag folds a burst of layout requests into one run, and is cleared before
        // layoutPanel() so that later requests queue again. With the host as context, deleting it
        // drops the pending call.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_relayoutQueued = false;
                layoutPanel();
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void MacOverlayHost::paintEvent(QPaintEvent *)
{
    if (!coversWindow())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 28, 28);
    painter.fillPath(shape, Palette::withOpacity(Palette::inkColor(), 0.4));
}

void MacOverlayHost::mousePressEvent(QMouseEvent *event)
{
    // Accepting ends the event here, so presses beside the panel, or ignored by its widgets, do
    // not reach the parent. They do not close the overlay either.
    event->accept();
}

void MacOverlayHost::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void MacOverlayHost::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void MacOverlayHost::wheelEvent(QWheelEvent *event)
{
    // Otherwise a wheel turn that the content ignores, as at the end of a scroll area, could
    // scroll the parent.
    event->accept();
}
