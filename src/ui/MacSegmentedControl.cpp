/*
 * Draws a row of text segments with a plate that slides to the chosen one. Mouse, keyboard and
 * setCurrentIndex() all end in choose(), which stores the index, moves the plate, tells assistive
 * tools and then emits the signal; setTexts() does the same itself when a new list forces another
 * choice. The index changes at once, while the plate's position is a separate animated number in
 * units of segments. Painting, hit testing and the plate all take their geometry from segments().
 */
#include "MacSegmentedControl.h"

#include "ChipSurfaceChrome.h"
#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "MacSegmentedControlAccessible.h"
#include "Motion.h"
#include "Palette.h"
#include "SegmentedLayout.h"
#include "ShadowPainter.h"
#include "ShapePaths.h"
#include "TextMeasures.h"
#include "ToggleControlLook.h"
#include "ValueAnimator.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// What a segment's text keeps clear of the segment's edges, both sides together.
constexpr double textClearance = 8;

} // namespace

MacSegmentedControl::MacSegmentedControl(QWidget *parent)
    : MacSegmentedControl(QStringList(), parent)
{ }

MacSegmentedControl::MacSegmentedControl(const QStringList &texts, QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_current(texts.isEmpty() ? -1 : 0)
    , m_plate(new ValueAnimator(0, this))
{
    MacSegmentedControlAccessible::install();
    setFont(KelvraFonts::system(KitMetrics::segmentedFontSize, QFont::Medium));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // As wide as its texts where the row has room; in a shorter row the segments give way in
    // proportion and cut their texts, rather than push the row past its edge.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void MacSegmentedControl::setTexts(const QStringList &texts)
{
    if (m_texts == texts)
        return;
    const int previous = m_current;
    const bool reordered = texts.size() != m_texts.size();
    m_texts = texts;
    // The pressed index belonged to the old list and may not exist in the new one, so the release
    // that follows chooses nothing.
    m_pressed = -1;
    updateGeometry();
    update();
    if (QAccessible::isActive()) {
        // A change in the number of texts changes the accessible children; with an equal number
        // only their names differ.
        QAccessibleEvent event(this,
                               reordered ? QAccessible::ObjectReorder : QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    // Keeps the index where it can: 4 becomes 2 in a list of three, -1 becomes 0 once there are
    // texts, and an empty list gives -1. If the index stays the same no signal is sent, even
    // though its text may differ.
    const int kept = texts.isEmpty() ? -1 : std::min(int(texts.size()) - 1, std::max(0, previous));
    if (kept != previous) {
        m_current = kept;
        // Jumps rather than slides, as the old position has no meaning in the new list. The
        // plate's value stays at 0 or above even without a choice.
        m_plate->jumpTo(std::max(0, kept));
        notifyAccessibility(previous);
        emit currentIndexChanged(kept);
    }
}

void MacSegmentedControl::setCurrentIndex(int index)
{
    // An index out of range is ignored, so the choice can't be cleared from here. Ignoring the
    // current index also ends a loop between two controls that set each other.
    if (index < 0 || index >= count() || index == m_current)
        return;
    choose(index, true);
}

// Expects a valid index that differs from the current one; the callers check this. The signal goes
// out last, when the control already shows its new state.
void MacSegmentedControl::choose(int index, bool animated)
{
    const int previous = m_current;
    m_current = index;
    if (animated && previous >= 0)
        m_plate->animateTo(index, Motion::toggleSlide());
    else
        m_plate->jumpTo(index);
    update();
    notifyAccessibility(previous);
    emit currentIndexChanged(index);
}

void MacSegmentedControl::notifyAccessibility(int previous)
{
    if (!QAccessible::isActive())
        return;
    // The event names the state that changed, not its new value, so the segment losing the choice
    // and the one gaining it send the same event.
    QAccessible::State checked;
    checked.checked = true;
    for (const int index : {previous, m_current}) {
        // The previous index can be -1, or lie past the end after setTexts() has shortened the
        // list.
        if (index < 0 || index >= count())
            continue;
        QAccessibleStateChangeEvent event(this, checked);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }
    // The widget holds the keyboard focus as a whole, so the chosen segment is reported as the
    // focused child.
    if (hasFocus() && m_current >= 0) {
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(m_current);
        QAccessible::updateAccessibility(&focus);
    }
}

QFont MacSegmentedControl::chosenFont() const
{
    QFont chosen = font();
    chosen.setWeight(QFont::DemiBold);
    return chosen;
}

// Built anew on each call from the current texts, font, size and direction, so there is no cached
// layout to invalidate when one of them changes.
SegmentedLayout MacSegmentedControl::segments() const
{
    // Measured in the chosen weight, so a text fits whether chosen or not.
    return SegmentedLayout(SegmentedLayout::naturalWidths(chosenFont(), m_texts), QSizeF(size()),
                           layoutDirection());
}

QRect MacSegmentedControl::segmentRect(int index) const
{
    // Rounds outwards to whole pixels, so the rectangles of neighbours may overlap by a pixel.
    return segments().segmentRect(index).toAlignedRect();
}

int MacSegmentedControl::segmentAt(const QPoint &position) const
{
    // The layout only looks at x, so a point above or below the control has to be turned away
    // here.
    if (position.y() < 0 || position.y() >= height())
        return -1;
    return segments().segmentAt(position.x());
}

QRectF MacSegmentedControl::plateRect() const
{
    if (m_current < 0)
        return {};
    const SegmentedLayout layout = segments();
    // The early return above guarantees at least one segment, which keeps the upper bound from
    // falling below the lower. The clamp holds the value within the present list.
    const double at = std::clamp(m_plate->value(), 0.0, double(count() - 1));
    const int from = int(std::floor(at));
    const int to = std::min(from + 1, count() - 1);
    // At 1.25 the plate is a quarter of the way from segment 1 to segment 2: with lefts 100 and
    // 180 and widths 80 and 120, it gets left 120 and width 90. At the last segment both ends are
    // the same and t is 0.
    const double t = at - from;
    const QRectF a = layout.segmentRect(from);
    const QRectF b = layout.segmentRect(to);
    return {a.left() + (b.left() - a.left()) * t, a.top(), a.width() + (b.width() - a.width()) * t,
            a.height()};
}

QSize MacSegmentedControl::sizeHint() const
{
    const double width
        = SegmentedLayout::naturalWidth(SegmentedLayout::naturalWidths(chosenFont(), m_texts));
    const double text = QFontMetricsF(chosenFont()).height();
    // A taller font makes the control grow beyond its standard height; rounding up keeps a
    // fraction of a pixel from being cut off.
    const double height
        = std::max<double>(KitMetrics::segmentedHeight, text + 4 + 2 * KitMetrics::segmentedInset);
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QSize MacSegmentedControl::minimumSizeHint() const
{
    // Room for an ellipsis in each segment.
    const double ellipsis = TextMeasures::advance(chosenFont(), QString(QChar(0x2026)));
    const double segment = std::ceil(ellipsis) + textClearance + 2 * KitMetrics::segmentedPadding;
    // An empty control still asks for the room of one segment. The cap below keeps the minimum
    // from exceeding the preferred width when the texts are very short.
    const double width = std::max(1, count()) * segment + 2 * KitMetrics::segmentedInset;
    return {std::min(int(std::ceil(width)), sizeHint().width()), sizeHint().height()};
}

void MacSegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = ToggleControlLook::onDark(this);
    const QRectF bounds(rect());
    const QPainterPath track
        = ShapePaths::continuousRoundedRect(bounds, KitMetrics::segmentedRadius);
    // Set before the first fill, so it dims everything painted after it.
    if (!isEnabled())
        p.setOpacity(ToggleControlLook::disabledOpacity);
    p.fillPath(track, ToggleControlLook::trackColor(dark));

    const SegmentedLayout layout = segments();
    // A hairline between two segments that are both plain.
    const QColor hairline = dark ? Palette::withOpacity(Palette::surfaceWhite(), 0.14)
                                 : Palette::withOpacity(Palette::inkColor(), 0.12);
    for (int i = 0; i + 1 < count(); ++i) {
        if (i == m_current || i + 1 == m_current)
            continue;
        const QRectF a = layout.segmentRect(i);
        const QRectF b = layout.segmentRect(i + 1);
        // The shared edge is the right side of segment i from left to right, but its left side
        // from right to left, where the next segment lies to its left. The line is centred on that
        // edge and spans the middle half of the height.
        const double x = a.left() < b.left() ? a.right() : a.left();
        p.fillRect(QRectF(x - 0.5, a.top() + a.height() * 0.25, 1, a.height() * 0.5), hairline);
    }
    // Tints the pressed segment only while the pointer is over it, and never the chosen one. It is
    // painted before the plate, so a passing plate covers it.
    if (m_pressed >= 0 && m_pressInside && m_pressed != m_current) {
        p.fillPath(ShapePaths::continuousRoundedRect(layout.segmentRect(m_pressed),
                                                     KitMetrics::segmentedPlateRadius),
                   dark ? Palette::withOpacity(Palette::surfaceWhite(), 0.08)
                        : Palette::withOpacity(Palette::inkColor(), 0.06));
    }

    const QRectF plate = plateRect();
    if (!plate.isEmpty()) {
        const QPainterPath shape
            = ShapePaths::continuousRoundedRect(plate, KitMetrics::segmentedPlateRadius);
        if (!dark)
            ShadowPainter::drawRoundedShadow(
                p, plate, KitMetrics::segmentedPlateRadius, Palette::withOpacity(Qt::black, 0.12),
                ChipSurfaceChrome::shadowBlurRadius, ChipSurfaceChrome::shadowOffset());
        p.fillPath(shape,
                   dark ? Palette::withOpacity(Palette::surfaceWhite(), 0.3)
                        : Palette::surfaceWhite());
        p.setPen(QPen(dark ? Palette::withOpacity(Palette::surfaceWhite(), 0.12)
                           : ChipSurfaceChrome::rimColor(),
                      1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(ShapePaths::continuousRoundedRect(ShapePaths::insetForBorder(plate, 1),
                                                     KitMetrics::segmentedPlateRadius));
    }

    for (int i = 0; i < count(); ++i) {
        // Follows the index, not the plate, so the weight and colour switch at once while the
        // plate is still sliding.
        const bool chosen = i == m_current;
        const QFont font = chosen ? chosenFont() : this->font();
        const QRectF cell = layout.segmentRect(i);
        // Stays at 0 for a cell narrower than the clearance: a width of 5 would otherwise give -3.
        const double room = std::max(0.0, cell.width() - textClearance);
        p.setFont(font);
        p.setPen(ToggleControlLook::textColor(dark, chosen));
        p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine,
                   QFontMetricsF(font).elidedText(m_texts.at(i), Qt::ElideRight, room));
    }
    // Inside the track's inset, clear of the raised segment.
    if (ToggleControlLook::showsFocusRing(this)) {
        // The stroke is centred on its path, so moving the path in by half the ring's width keeps
        // it all inside the widget. The radius shrinks by the same amount to keep the corners
        // parallel.
        const double half = KitMetrics::focusRingWidth / 2;
        ToggleControlLook::paintFocusRing(
            p,
            ShapePaths::continuousRoundedRect(bounds.adjusted(half, half, -half, -half),
                                              KitMetrics::segmentedRadius - half),
            dark);
    }
}

void MacSegmentedControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // Only remembers the segment; the choice waits for the release. A press that hits no segment
    // stores -1, and later moves and releases then go to QWidget.
    m_pressed = segmentAt(event->position().toPoint());
    m_pressInside = m_pressed >= 0;
    update();
}

void MacSegmentedControl::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed < 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Leaving the pressed segment removes the tint and coming back restores it, with a repaint
    // only when that changes.
    const bool inside = segmentAt(event->position().toPoint()) == m_pressed;
    if (inside != m_pressInside) {
        m_pressInside = inside;
        update();
    }
}

void MacSegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pressed < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // The press is cleared before choose(), whose signal may lead a listener to change this
    // control again.
    const int pressed = m_pressed;
    m_pressed = -1;
    m_pressInside = false;
    update();
    // Chosen where the press began and ended on the same segment.
    if (segmentAt(event->position().toPoint()) == pressed && pressed != m_current)
        choose(pressed, true);
}

void MacSegmentedControl::keyPressEvent(QKeyEvent *event)
{
    // On macOS arrow keys carry the keypad modifier, so it is masked out before testing for a
    // plain key. Combinations with Shift, Control or the like aren't taken.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const std::optional<int> moved = modifiers == Qt::NoModifier
        ? SegmentedLayout::moved(m_current, count(), event->key(), layoutDirection())
        : std::nullopt;
    // Keys that move nothing go to QWidget, which lets a parent have them.
    if (!moved) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    setCurrentIndex(*moved);
}

void MacSegmentedControl::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        // Both size hints are measured from the font, so the parent's layout has to ask again.
        updateGeometry();
        update();
        break;
    case QEvent::EnabledChange:
        // Drops a press under way, so its release can't choose a segment after the control has
        // been disabled.
        m_pressed = -1;
        update();
        break;
    case QEvent::LayoutDirectionChange:
    case QEvent::PaletteChange:
        // A repaint is enough, as segments() reads the direction on each call.
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}
