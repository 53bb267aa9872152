/*
 * Draws tilted rounded tiles that drift on sine paths at little cost per frame. A timer tick turns
 * the clock's time into one Spot per icon, and icons whose Spot changed get their old and new
 * rectangles repainted; paintEvent then copies pixmaps that are rendered on first use. Show,
 * activation, window state and expose events lead to refreshTimer, which starts or stops the
 * timer. Spots, sides and pixmaps depend on the scale and pixel ratio kept by syncScale, so it has
 * to run before they are used.
 */
#include "LoginFloatingIcons.h"

#include "Clock.h"
#include "Motion.h"
#include "Symbols.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWindow>
#include <QtMath>

#include <cmath>

namespace {

// Glyphs map onto the bundled symbols.
const std::array<LoginFloatingIcons::Icon, 6> icons = {{
    {"house", QColor(0xFF, 0x4D, 0x3A), 0.21, 0.14, 94, 0.5, -10, 0.8},
    {"paperplane", QColor(0x95, 0x67, 0xE8), 0.62, 0.085, 57, 0.37, 13, 0.8},
    {"folder", QColor(0x32, 0x85, 0xF1), 0.94, 0.39, 88, 0.34, 13, 0.8},
    {"checkmark", QColor(0x16, 0xA6, 0x77), 0.075, 0.48, 69, 0.31, -13, 0.8},
    {"bell", QColor(0xE6, 0x90, 0x32), 0.09, 0.82, 80, 0.35, 16, 0.54},
    {"person", QColor(0xD9, 0x54, 0x7B), 0.93, 0.87, 65, 0.5, -9, 0.8},
}};

// The icons drift a few points a second, so they are placed in half device pixels and drawn
// from one image per half-pixel phase: a frame only copies pixels, and a frame in which no
// icon reaches its next half pixel repaints nothing.
constexpr int stepsPerPixel = 2;
constexpr int bandRows = 64;

int phaseOf(int step)
{
    // A C++ remainder takes the sign of the dividend, hence the addition: -3 % 2 is -1, which
    // becomes phase 1 and stays a valid index.
    return ((step % stepsPerPixel) + stepsPerPixel) % stepsPerPixel;
}

} // namespace

const LoginFloatingIcons::Icon &LoginFloatingIcons::icon(int index)
{
    return icons.at(std::size_t(index));
}

double LoginFloatingIcons::scaleFactor(double width, double height)
{
    return std::min({width / 390, height / 410, 1.12});
}

double LoginFloatingIcons::horizontalFraction(int index, double width, bool formIsOpen)
{
    const double x = icon(index).x;
    if (!formIsOpen || width >= 500)
        return x;
    const double distance = std::min(x, 1 - x);
    // The push is a quarter of what an icon lacks to 0.3 from its nearer side. At x 0.21 it lacks
    // 0.09 and moves by 0.0225 to 0.1875; at 0.94 it lacks 0.24 and lands on 1.0, centred on the
    // page edge; at 0.62 it stays.
    const double push = std::max(0.0, (0.3 - distance) * 0.25);
    return x < 0.5 ? x - push : x + push;
}

QPointF LoginFloatingIcons::centre(int index, const QSizeF &page, bool formIsOpen,
                                   std::optional<double> time)
{
    const double k = scaleFactor(page.width(), page.height());
    QPointF point(page.width() * horizontalFraction(index, page.width(), formIsOpen),
                  page.height() * icon(index).y);
    if (time) {
        const double T = *time;
        // The index shifts the phase, so the icons don't move in step. With k at its cap of 1.12
        // the vertical speed peaks at 1.12 * 8 * 0.84, about 7.5 points a second, the figure the
        // timer interval rests on.
        point += QPointF(k * 5 * std::sin(1.3 * index + 0.67 * T),
                         k * 8 * std::sin(1.3 * index + 0.84 * T));
    }
    return point;
}

LoginFloatingIcons::LoginFloatingIcons(QWidget *parent)
    : QWidget(parent)
    , m_clock(&Clock::system())
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
    // The icons drift at most 7.5 points a second: at 15 frames a second that is a half pixel a
    // frame on a standard screen, the step they are drawn in.
    m_timer->setInterval(1000 / 15);
    connect(m_timer, &QTimer::timeout, this, &LoginFloatingIcons::tick);
    if (!Motion::reduceMotion())
        m_time = now();
    // A filter on the application also sees the events of the top-level window and its native
    // handle, whichever window this widget is placed in.
    if (qApp)
        qApp->installEventFilter(this);
}

void LoginFloatingIcons::setClock(const Clock *clock)
{
    m_clock = clock ? clock : &Clock::system();
    if (m_time)
        place(now());
}

void LoginFloatingIcons::setFormIsOpen(bool open)
{
    if (open == m_formIsOpen)
        return;
    m_formIsOpen = open;
    // Keeps the time already shown, so opening the form shifts the icons sideways without
    // advancing their drift.
    place(m_time);
}

bool LoginFloatingIcons::isAnimating() const
{
    return m_timer->isActive();
}

double LoginFloatingIcons::now() const
{
    return m_clock->now().toMSecsSinceEpoch() / 1000.0;
}

// Decides from the present state alone, not from the event that led here, so events may repeat or
// come in any order.
void LoginFloatingIcons::refreshTimer()
{
    if (Motion::reduceMotion()) {
        m_timer->stop();
        place(std::nullopt);
        return;
    }
    QWidget *top = window();
    const QWindow *handle = top->windowHandle();
    // The handle is null until the native window has been created, so it is tested before
    // isExposed.
    const bool moves = isVisible() && top->isActiveWindow()
        && !(top->windowState() & Qt::WindowMinimized) && handle && handle->isExposed();
    if (!moves) {
        // Frozen where they are; motion that was just turned back on starts from the clock.
        m_timer->stop();
        if (!m_time)
            place(now());
    } else if (!m_timer->isActive()) {
        m_timer->start();
        // The clock ran on while the icons were frozen, so they jump to the current time now
        // instead of at the first tick.
        place(now());
    }
}

void LoginFloatingIcons::tick()
{
    // Painted at once rather than from a posted request: one pass of the event loop a frame.
    repaint(moveTo(now()));
}

LoginFloatingIcons::Spot LoginFloatingIcons::spotAt(int index, std::optional<double> time) const
{
    const QPointF at = centre(index, size(), m_formIsOpen, time) * m_imageRatio;
    // Rounds to the nearest half device pixel. At ratio 2 a coordinate of 50.3 is 100.6 device
    // pixels, or 201.2 steps, stored as 201: pixel 100 in phase 1.
    return {qFloor(at.x() * stepsPerPixel + 0.5), qFloor(at.y() * stepsPerPixel + 0.5)};
}

void LoginFloatingIcons::place(std::optional<double> time)
{
    update(moveTo(time));
}

QRegion LoginFloatingIcons::moveTo(std::optional<double> time)
{
    // Must precede spotAt, which multiplies by m_imageRatio; that is 0 until the first call and
    // would put the icons at the origin.
    syncScale();
    m_time = time;
    QRegion dirty;
    for (int i = 0; i < iconCount; ++i) {
        const Spot spot = spotAt(i, time);
        if (spot == m_spots[i])
            continue;
        dirty += rectAt(i, m_spots[i]);
        dirty += rectAt(i, spot);
        m_spots[i] = spot;
    }
    return dirty;
}

void LoginFloatingIcons::syncScale()
{
    const double ratio = devicePixelRatioF();
    const double scale = scaleFactor(width(), height());
    if (ratio == m_imageRatio && scale == m_imageScale)
        return;
    m_imageRatio = ratio;
    m_imageScale = scale;
    m_images = {};
    for (int i = 0; i < iconCount; ++i) {
        const Icon &entry = icon(i);
        // A square turned by an angle needs a box of size * (|cos| + |sin|). For 94 at -10
        // degrees, with scale and ratio 1, that is about 108.9, so side is 109 + 4 = 113 and is
        // stored as 114. The even number keeps side / 2 exact in originAt and image.
        const double turn = qDegreesToRadians(entry.rotation);
        const double extent
            = entry.size * scale * ratio * (std::abs(std::cos(turn)) + std::abs(std::sin(turn)));
        // Two pixels of margin on each side hold the antialiased edge and the half-pixel phase.
        const int side = qCeil(extent) + 4;
        m_sides[i] = side + side % 2;
    }
    for (int i = 0; i < iconCount; ++i)
        m_spots[i] = spotAt(i, m_time);
}

QPoint LoginFloatingIcons::originAt(int index, Spot spot) const
{
    const int side = m_sides.at(std::size_t(index));
    // Taking the phase off first makes the division exact for negative steps too: -3 has phase 1,
    // so (-3 - 1) / 2 is -2, and the half pixel drawn into the image brings the centre back to
    // -1.5.
    return {(spot.x() - phaseOf(spot.x())) / stepsPerPixel - side / 2,
            (spot.y() - phaseOf(spot.y())) / stepsPerPixel - side / 2};
}

QRect LoginFloatingIcons::rectAt(int index, Spot spot) const
{
    const double ratio = m_imageRatio;
    const int side = m_sides.at(std::size_t(index));
    // At fractional ratios the image need not end on whole widget coordinates, so the rectangle is
    // rounded outwards and given one more point of slack on each side.
    return QRectF(QPointF(originAt(index, spot)) / ratio, QSizeF(side, side) / ratio)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

QRect LoginFloatingIcons::iconRect(int index) const
{
    return rectAt(index, m_spots.at(std::size_t(index)));
}

// The reference points into m_images and holds until syncScale empties that cache.
const QPixmap &LoginFloatingIcons::image(int index, int phase)
{
    QPixmap &cached = m_images.at(std::size_t(index)).at(std::size_t(phase));
    if (!cached.isNull())
        return cached;
    const Icon &entry = icon(index);
    const double ratio = m_imageRatio;
    const int side = m_sides.at(std::size_t(index));
    cached = QPixmap(side, side);
    cached.setDevicePixelRatio(ratio);
    cached.fill(Qt::transparent);
    QPainter painter(&cached);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const double half = 1.0 / stepsPerPixel;
    // The phase packs x in its low digit and y above it: phase 3 shifts the centre half a pixel
    // right and half a pixel down. Dividing by the ratio gives painter units, because the pixmap
    // carries that ratio.
    painter.translate((side / 2 + half * (phase % stepsPerPixel)) / ratio,
                      (side / 2 + half * (phase / stepsPerPixel)) / ratio);
    painter.rotate(entry.rotation);
    const double s = entry.size * m_imageScale;
    const QRectF box(-s / 2, -s / 2, s, s);
    QPainterPath shape;
    shape.addRoundedRect(box, entry.corner * s, entry.corner * s);
    painter.fillPath(shape, entry.color);
    const double g = entry.glyphScale * s;
    Symbols::paint(painter, QString::fromLatin1(entry.glyph), QRectF(-g / 2, -g / 2, g, g),
                   Qt::white, 1.25);
    return cached;
}

bool LoginFloatingIcons::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ApplicationStateChange:
        refreshTimer();
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::WindowStateChange:
        if (watched == window())
            refreshTimer();
        break;
    case QEvent::Expose:
        // Expose is delivered to the native window rather than to a widget, hence the different
        // object compared here.
        if (watched == window()->windowHandle())
            refreshTimer();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void LoginFloatingIcons::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window being shown may not be exposed yet; the Expose event then starts the timer through
    // eventFilter.
    refreshTimer();
}

void LoginFloatingIcons::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void LoginFloatingIcons::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize repaints the whole layer: place the icons without marking their old spots.
    syncScale();
    for (int i = 0; i < iconCount; ++i)
        m_spots[i] = spotAt(i, m_time);
}

void LoginFloatingIcons::paintEvent(QPaintEvent *event)
{
    // The pixel ratio can change without a resize, as when the window moves to another screen.
    syncScale();
    const double ratio = m_imageRatio;
    QPainter painter(this);
    for (int i = 0; i < iconCount; ++i) {
        const Spot spot = m_spots[i];
        if (!event->region().intersects(rectAt(i, spot)))
            continue;
        const int phase = phaseOf(spot.x()) + stepsPerPixel * phaseOf(spot.y());
        const QPixmap &pixmap = image(i, phase);
        const QPoint origin = originAt(i, spot);
        // Qt hands blends of more than about 96 rows to helper threads, which costs more than
        // blending an icon: the image goes in bands of 64 rows.
        for (int top = 0; top < pixmap.height(); top += bandRows) {
            const int rows = std::min(bandRows, pixmap.height() - top);
            // The target point is in widget coordinates, the source rectangle in the pixmap's own
            // pixels. A side of 114 is drawn as bands of 64 and 50.
            painter.drawPixmap(QPointF(origin.x(), origin.y() + top) / ratio, pixmap,
                               QRectF(0, top, pixmap.width(), rows));
        }
    }
}
