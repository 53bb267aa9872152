/*
 * Paints a round button face in layers: a translucent white disc, the symbol, a hover wash and a
 * rim. Entering and leaving the widget send an animator towards 1 or 0, and its current value sets
 * the strength of the wash at each paint.
 */
#include "GlassCircleIcon.h"

#include "Motion.h"
#include "PaintBands.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "Symbols.h"
#include "ValueAnimator.h"

#include <QPainter>

GlassCircleIcon::GlassCircleIcon(const QString &systemName, QWidget *parent)
    : QWidget(parent)
    , m_systemName(systemName)
    , m_wash(new ValueAnimator(0, this))
{
    setFixedSize(48, 48);
    setAttribute(Qt::WA_Hover);
    auto *caster = new ShadowCaster(this, ShadowCaster::Shape::Circle);
    caster->setShadow(QColor::fromRgbF(0, 0, 0, 0.055f), 8, {0, 4});
    caster->setOuterStroke(Palette::withOpacity(Palette::inkColor(), 0.1));
}

void GlassCircleIcon::setSystemName(const QString &systemName)
{
    if (m_systemName == systemName)
        return;
    m_systemName = systemName;
    update();
}

double GlassCircleIcon::washOpacity() const
{
    // Scales the animator's value to a faint opacity: halfway through a fade, 0.5 gives 0.04, and
    // a full 1 gives 0.08.
    return 0.08 * m_wash->value();
}

void GlassCircleIcon::setHovering(bool hovering)
{
    m_hovering = hovering;
    m_wash->animateTo(hovering ? 1 : 0, Motion::hoverSpring());
}

void GlassCircleIcon::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void GlassCircleIcon::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void GlassCircleIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, 48, 48);
    // The rim's half pixel and the antialiasing beyond it.
    const QRectF reach = circle.adjusted(-1, -1, 1, 1);
    // Draws with whatever pen and brush the painter holds at the time of the call, so each layer
    // sets both as it needs before calling it.
    const auto drawCircle = [&] { PaintBands::inBands(p, reach, [&] { p.drawEllipse(circle); }); };
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::withOpacity(Palette::surfaceWhite(), 0.78));
    drawCircle();
    // The 18-wide symbol is centred: 15 on either side makes up the 48.
    Symbols::paint(p, m_systemName, QRectF(15, 15, 18, 18), Palette::inkColor(), 1.25);
    // The wash goes over the symbol too, so it has to come after it; at rest it is skipped.
    if (washOpacity() > 0) {
        p.setBrush(Palette::withOpacity(Palette::inkColor(), washOpacity()));
        drawCircle();
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    drawCircle();
}
