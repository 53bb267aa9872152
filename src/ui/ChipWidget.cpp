#include "ChipWidget.h"

#include "ChipSurfaceChrome.h"
#include "KitEnvironment.h"
#include "ShadowCaster.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

ChipWidget::ChipWidget(QWidget *parent)
    : QWidget(parent)
    , m_caster(new ShadowCaster(this, ShadowCaster::Shape::Capsule))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChipWidget::setChipHeight(std::optional<double> height)
{
    if (m_height == height)
        return;
    m_height = height;
    contentChanged();
}

ChipSurface ChipWidget::surface() const
{
    return KitEnvironment::chipSurface(this);
}

QSize ChipWidget::sizeHint() const
{
    const QSizeF content = contentSize();
    const double h = m_height ? *m_height : content.height() + 14;
    return {int(std::ceil(content.width() + 20)), int(std::ceil(h))};
}

QSize ChipWidget::minimumSizeHint() const
{
    return {qMin(sizeHint().width(), 20 + int(sizeHint().height())), sizeHint().height()};
}

QRectF ChipWidget::contentRect() const
{
    return QRectF(rect()).adjusted(10, 0, -10, 0);
}

void ChipWidget::contentChanged()
{
    updateGeometry();
    update();
}

void ChipWidget::paintChrome(QPainter &painter, const QRectF &rect)
{
    ChipSurfaceChrome::paintFill(painter, rect, surface());
}

void ChipWidget::paintChromeOverlay(QPainter &painter, const QRectF &rect)
{
    ChipSurfaceChrome::paintRim(painter, rect);
}

void ChipWidget::configureShadow(ShadowCaster *caster)
{
    ChipSurfaceChrome::configureCaster(caster, surface());
}

void ChipWidget::refreshChrome()
{
    configureShadow(m_caster);
}

bool ChipWidget::event(QEvent *event)
{
    if (event->type() == KitEnvironment::chipSurfaceChangeEvent()
        || event->type() == QEvent::ParentChange || event->type() == QEvent::Polish)
        refreshChrome();
    return QWidget::event(event);
}

void ChipWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    paintChrome(p, bounds);
    paintContent(p, contentRect());
    paintChromeOverlay(p, bounds);
}
