/*
 * Shows a content widget in a rounded, frameless pop-up window next to an anchor rectangle.
 * Opening first fits the window to its content, then finds the anchor's screen, lets the static
 * placement function choose the position, and only then shows the window and gives the content
 * focus. Later layout changes refit the window, and hiding it emits closed().
 */
#include "KelvraAnchoredPopover.h"

#include "KitEnvironment.h"
#include "KitMetrics.h"
#include "Palette.h"
#include "ShapePaths.h"
#include "WindowCompositing.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

KelvraAnchoredPopover::KelvraAnchoredPopover(QWidget *content, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout holds the window at the content's size hint, so the popover cannot be resized
    // apart from its content.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    if (content)
        setContent(content);
}

void KelvraAnchoredPopover::setContent(QWidget *content)
{
    // Without this check, setting the current content again would delete the very widget being
    // passed in.
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (m_content) {
        m_content->setParent(this);
        layout()->addWidget(m_content);
        // Applied again now that the new content is a child of the popover.
        KitEnvironment::setChipSurface(this, ChipSurface::Light);
    }
    fitToContent();
}

void KelvraAnchoredPopover::fitToContent()
{
    // Layout changes are normally handled later through the event loop; activating now lets
    // adjustSize() work from the current content.
    layout()->activate();
    adjustSize();
}

bool KelvraAnchoredPopover::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        fitToContent();
    // Where no compositor clears the rounded corners, the popover is clipped to its panel.
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
        WindowCompositing::fitRoundedMask(this, KitMetrics::popoverRadius);
    return QWidget::event(event);
}

void KelvraAnchoredPopover::popup(QWidget *anchor, std::optional<ArrowEdge> edge)
{
    if (!anchor)
        return;
    // The other overload expects global coordinates, so the widget's top left corner is mapped
    // while its size is kept.
    popup(QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()), edge);
}

void KelvraAnchoredPopover::popup(const QRect &anchor, std::optional<ArrowEdge> edge)
{
    // Must come before placement(), which is given size() and would otherwise work with a stale
    // one.
    fitToContent();
    QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the rectangle stays empty, and placement() then neither flips nor
    // clamps.
    const QRect available = screen ? screen->availableGeometry() : QRect();
    setGeometry(placement(anchor, size(), available, edge));
    show();
    raise();
    if (m_content)
        m_content->setFocus(Qt::PopupFocusReason);
}

// The edge names the popover's own side that faces the anchor, so Top puts it below the anchor and
// Leading puts it to the right. No edge means Top.
QRect KelvraAnchoredPopover::placement(const QRect &anchor, const QSize &size, const QRect &screen,
                                       std::optional<ArrowEdge> edge)
{
    const ArrowEdge side = edge.value_or(ArrowEdge::Top);
    const bool vertical = side == ArrowEdge::Top || side == ArrowEdge::Bottom;
    QPoint origin;
    if (vertical) {
        // QRect::bottom() is top + height - 1, hence the + 1. An anchor at top 700 with height 20
        // has bottom() 719, so the popover starts at 726.
        const int below = anchor.bottom() + 1 + gap;
        const int above = anchor.top() - gap - size.height();
        bool goesBelow = side == ArrowEdge::Top;
        if (!screen.isEmpty()) {
            // Flips only when the asked side overflows and the other side has room. With a popover
            // 200 high on a screen from 0 to 799, 726 + 200 passes 800 and above is 494, so it
            // goes above. If neither side fits, the asked side stays and the clamp below shifts
            // it.
            if (goesBelow && below + size.height() > screen.bottom() + 1 && above >= screen.top())
                goesBelow = false;
            else if (!goesBelow && above < screen.top()
                     && below + size.height() <= screen.bottom() + 1)
                goesBelow = true;
        }
        origin = QPoint(anchor.left() + (anchor.width() - size.width()) / 2,
                        goesBelow ? below : above);
    } else {
        const int right = anchor.right() + 1 + gap;
        const int left = anchor.left() - gap - size.width();
        bool goesRight = side == ArrowEdge::Leading;
        if (!screen.isEmpty()) {
            if (goesRight && right + size.width() > screen.right() + 1 && left >= screen.left())
                goesRight = false;
            else if (!goesRight && left < screen.left()
                     && right + size.width() <= screen.right() + 1)
                goesRight = true;
        }
        origin = QPoint(goesRight ? right : left,
                        anchor.top() + (anchor.height() - size.height()) / 2);
    }
    if (!screen.isEmpty()) {
        // std::clamp needs an upper bound no smaller than the lower one. For a popover wider than
        // the screen the inner max makes both equal, which lines it up with the screen's left
        // edge.
        origin.setX(std::clamp(origin.x(), screen.left(),
                               std::max(screen.left(), screen.right() + 1 - size.width())));
        origin.setY(std::clamp(origin.y(), screen.top(),
                               std::max(screen.top(), screen.bottom() + 1 - size.height())));
    }
    return {origin, size};
}

void KelvraAnchoredPopover::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Clipped where nothing composites: the clip shapes the corners, and the panel's rim is drawn
    // over its own colour rather than over pixels that would show black.
    if (WindowCompositing::clipsInsteadOfCompositing(this))
        p.fillRect(rect(), Palette::panelColor());
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = ShapePaths::insetForBorder(QRectF(rect()), 1);
    const QPainterPath shape = ShapePaths::continuousRoundedRect(r, KitMetrics::popoverRadius);
    p.fillPath(shape, Palette::panelColor());
    p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    p.drawPath(shape);
}

void KelvraAnchoredPopover::hideEvent(QHideEvent *event)
{
    // Reached however the popover gets hidden, by a click outside, Escape or a call to hide(), so
    // closed() covers them all.
    QWidget::hideEvent(event);
    emit closed();
}
