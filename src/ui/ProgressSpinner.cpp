/*
 * Draws twelve fading spokes and moves the brightest one by timer. The timer runs between the show
 * and hide events; a tick advances m_step and asks for a repaint, which derives the spokes'
 * opacity from it.
 */
#include "ProgressSpinner.h"

#include "Motion.h"
#include "Palette.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

ProgressSpinner::ProgressSpinner(ControlSize size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_tint(Palette::inkColor())
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Twelve steps of 83 ms make a turn of about one second.
    m_timer->setInterval(83);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 12;
        update();
    });
}

int ProgressSpinner::diameter() const
{
    return m_size == ControlSize::Small ? 16 : 32;
}

QSize ProgressSpinner::sizeHint() const
{
    return {diameter(), diameter()};
}

void ProgressSpinner::setTint(const QColor &tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    update();
}

void ProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = qMin(qMin(width(), height()), diameter());
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double outer = d / 2;
    const double inner = outer * 0.5;
    QPen pen(m_tint, qMax(1.5, d / 11), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < 12; ++i) {
        // Adding 12 keeps the remainder from going negative: at step 0, spoke 1 has age 11 and is
        // the faintest, so the bright head runs clockwise.
        const int age = (m_step - i + 12) % 12;
        QColor c = m_tint;
        // With an opaque tint the alpha falls from 0.95 at age 0 to about 0.23 at age 11.
        c.setAlphaF(float(m_tint.alphaF() * (1.0 - age / 13.0) * 0.85 + 0.1));
        pen.setColor(c);
        p.setPen(pen);
        const double angle = i * M_PI / 6 - M_PI / 2;
        const QPointF dir(std::cos(angle), std::sin(angle));
        // The round cap adds back the half pen width taken off here.
        p.drawLine(centre + dir * inner, centre + dir * (outer - pen.widthF() / 2));
    }
}

void ProgressSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!Motion::reduceMotion())
        m_timer->start();
}

void ProgressSpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}
