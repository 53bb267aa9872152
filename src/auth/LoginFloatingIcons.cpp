#include "LoginFloatingIcons.h"

#include "Motion.h"
#include "Symbols.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <array>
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
        point += QPointF(k * 5 * std::sin(1.3 * index + 0.67 * T),
                         k * 8 * std::sin(1.3 * index + 0.84 * T));
    }
    return point;
}

LoginFloatingIcons::LoginFloatingIcons(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
    m_timer->setInterval(1000 / 30);
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    if (qApp)
        qApp->installEventFilter(this);
}

void LoginFloatingIcons::setFormIsOpen(bool open)
{
    if (open == m_formIsOpen)
        return;
    m_formIsOpen = open;
    update();
}

bool LoginFloatingIcons::isAnimating() const
{
    return !Motion::reduceMotion() && window() && window()->isActiveWindow();
}

std::optional<double> LoginFloatingIcons::motionTime() const
{
    if (Motion::reduceMotion())
        return std::nullopt;
    return QDateTime::currentMSecsSinceEpoch() / 1000.0;
}

void LoginFloatingIcons::refreshTimer()
{
    if (isVisible() && isAnimating())
        m_timer->start();
    else
        m_timer->stop();
}

bool LoginFloatingIcons::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationStateChange
        || (watched == window() && event->type() == QEvent::WindowActivate)
        || (watched == window() && event->type() == QEvent::WindowDeactivate))
        refreshTimer();
    return QWidget::eventFilter(watched, event);
}

void LoginFloatingIcons::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshTimer();
}

void LoginFloatingIcons::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void LoginFloatingIcons::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The glyphs are pixmaps drawn rotated: without smoothing their edges turn jagged.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    const QSizeF page = size();
    const double k = scaleFactor(page.width(), page.height());
    std::optional<double> time;
    if (m_timer->isActive())
        time = motionTime();
    for (int i = 0; i < iconCount; ++i) {
        const Icon &entry = icon(i);
        const double s = entry.size * k;
        const QPointF c = centre(i, page, m_formIsOpen, time);
        painter.save();
        painter.translate(c);
        painter.rotate(entry.rotation);
        const QRectF box(-s / 2, -s / 2, s, s);
        QPainterPath shape;
        shape.addRoundedRect(box, entry.corner * s, entry.corner * s);
        painter.fillPath(shape, entry.color);
        const double g = entry.glyphScale * s;
        Symbols::paint(painter, QString::fromLatin1(entry.glyph), QRectF(-g / 2, -g / 2, g, g),
                       Qt::white, 1.25);
        painter.restore();
    }
}
