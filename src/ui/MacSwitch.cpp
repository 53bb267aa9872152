/*
 * Lays out and paints a switch around one animated number, the knob's position from 0 to 1. A new
 * state arrives through checkStateSet() when set by code and through nextCheckState() on a click,
 * and both send the animator to the matching end. Geometry runs from trackSize() through
 * trackRect() to knobRect(), and paintEvent() mixes the track's colour by the same position, so
 * colour and knob travel together.
 */
#include "MacSwitch.h"

#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitMetrics.h"
#include "Motion.h"
#include "Palette.h"
#include "ShadowPainter.h"
#include "ShapePaths.h"
#include "ToggleControlLook.h"
#include "ValueAnimator.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Room around the track for the focus ring.
constexpr double focusRoom = KitMetrics::focusRingWidth + 1;

QColor mixed(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

// The track while off: darker than a segmented control's, so that the white knob stands out.
QColor offTrack(bool dark)
{
    return dark ? Palette::withOpacity(Palette::surfaceWhite(), 0.24)
                : Palette::withOpacity(Palette::inkColor(), 0.15);
}

} // namespace

MacSwitch::MacSwitch(QWidget *parent)
    : MacSwitch(QString(), Size::Regular, parent)
{ }

MacSwitch::MacSwitch(const QString &label, Size size, QWidget *parent)
    : QAbstractButton(parent)
    , m_size(size)
    , m_knob(new ValueAnimator(0, this))
{
    setText(label);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    KeyboardFocusRing::leaveToControl(this);
    setCursor(Qt::PointingHandCursor);
    setFont(KelvraFonts::system(KitMetrics::switchLabelFontSize, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MacSwitch::setSwitchSize(Size size)
{
    if (m_size == size)
        return;
    m_size = size;
    // The size policy is fixed, so a layout goes by sizeHint(); without this call it would keep
    // the room of the former size.
    updateGeometry();
    update();
}

double MacSwitch::knobPosition() const
{
    return m_knob->value();
}

QSizeF MacSwitch::trackSize() const
{
    return m_size == Size::Small
        ? QSizeF(KitMetrics::smallSwitchTrackWidth, KitMetrics::smallSwitchTrackHeight)
        : QSizeF(KitMetrics::switchTrackWidth, KitMetrics::switchTrackHeight);
}

double MacSwitch::knobInset() const
{
    return m_size == Size::Small ? KitMetrics::smallSwitchKnobInset : KitMetrics::switchKnobInset;
}

QRectF MacSwitch::trackRect() const
{
    // At the trailing end, in the middle of the height.
    const QSizeF track = trackSize();
    const double top = (height() - track.height()) / 2;
    // The trailing end is the left one in a right-to-left layout. Either way focusRoom stays free
    // between the track and the widget's edge.
    const double left = isRightToLeft() ? focusRoom : width() - focusRoom - track.width();
    return {left, top, track.width(), track.height()};
}

QRectF MacSwitch::knobRect() const
{
    const QRectF track = trackRect();
    const double inset = knobInset();
    const double side = track.height() - 2 * inset;
    // The way left for the knob once both insets and its own side are taken off. A track of 40 by
    // 24 with an inset of 2, for instance, gives a side of 20 and a travel of 16, so at position
    // 0.5 the knob starts 2 + 8 = 10 from the track's left.
    const double travel = track.width() - 2 * inset - side;
    // Right to left the ends swap, so position 0, off, lies at the right.
    const double along = isRightToLeft() ? 1 - knobPosition() : knobPosition();
    return {track.left() + inset + travel * along, track.top() + inset, side, side};
}

QSize MacSwitch::sizeHint() const
{
    const QSizeF track = trackSize();
    double width = track.width() + 2 * focusRoom;
    double height = track.height() + 2 * focusRoom;
    if (!text().isEmpty()) {
        const QFontMetricsF metrics(font());
        // Rounding the text's width up keeps a fraction of a pixel from being taken off the label;
        // the gap is the one paintEvent() leaves between label and track.
        width += std::ceil(metrics.horizontalAdvance(text())) + KitMetrics::switchLabelGap;
        height = std::max(height, metrics.height());
    }
    return {int(std::ceil(width)), int(std::ceil(height))};
}

QSize MacSwitch::minimumSizeHint() const
{
    return sizeHint();
}

void MacSwitch::checkStateSet()
{
    QAbstractButton::checkStateSet();
    // QAbstractButton stores the new state before it calls this method, so isChecked() already
    // names the end to slide to.
    m_knob->animateTo(isChecked() ? 1 : 0, Motion::toggleSlide());
    update();
}

void MacSwitch::nextCheckState()
{
    // A click changes the state without checkStateSet().
    QAbstractButton::nextCheckState();
    // Has to follow the base call, which does the toggling; read earlier, isChecked() would send
    // the knob to the end it is leaving.
    m_knob->animateTo(isChecked() ? 1 : 0, Motion::toggleSlide());
}

bool MacSwitch::hitButton(const QPoint &position) const
{
    // The whole widget counts as the button, which is what makes a click on the label toggle the
    // switch.
    return rect().contains(position);
}

void MacSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = ToggleControlLook::onDark(this);
    const QRectF track = trackRect();
    const QPainterPath shape = ShapePaths::capsule(track);
    if (ToggleControlLook::showsFocusRing(this)) {
        // A line of focusRingWidth centred on this path reaches no further than focusRingWidth + 1
        // from the track, which is focusRoom, so the widget's edge does not cut it at the hinted
        // size.
        const double out = KitMetrics::focusRingWidth / 2 + 1;
        ToggleControlLook::paintFocusRing(
            p, ShapePaths::capsule(track.adjusted(-out, -out, out, out)), dark);
    }
    // Set after the ring and before the rest, so the opacity fades label, track and knob but not
    // the ring.
    if (!isEnabled())
        p.setOpacity(ToggleControlLook::disabledOpacity);

    if (!text().isEmpty()) {
        const double gap = KitMetrics::switchLabelGap;
        const QRectF label = isRightToLeft()
            ? QRectF(track.right() + gap, 0, width() - track.right() - gap, height())
            : QRectF(0, 0, track.left() - gap, height());
        p.setFont(font());
        p.setPen(dark ? ToggleControlLook::textColor(true, false) : Palette::mutedInkColor());
        p.drawText(label,
                   Qt::AlignVCenter | Qt::TextSingleLine
                       | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft),
                   text());
    }

    // Clamped for mixed(), which needs a fraction; knobRect() uses the position as it comes.
    const double on = std::clamp(knobPosition(), 0.0, 1.0);
    p.fillPath(shape, mixed(offTrack(dark), Palette::accentColor(), on));
    if (isDown())
        p.fillPath(shape, Palette::withOpacity(Qt::black, 0.06));
    const QRectF knob = knobRect();
    // Drawn before the knob, or the shadow would lie on top of the white.
    ShadowPainter::drawCircleShadow(p, knob, Palette::withOpacity(Qt::black, 0.18), 1.5,
                                    QPointF(0, 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::surfaceWhite());
    p.drawEllipse(knob);
}
