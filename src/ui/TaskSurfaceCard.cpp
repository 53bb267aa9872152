/*
 * Lays out child widgets in a vertical stack and supplies the shape and paint steps of a rounded
 * surface. outline() is the single source of the shape for both the background fill and the edge
 * line, and the shadow caster is given the same corner radius.
 */
#include "TaskSurfaceCard.h"

#include "PaintBands.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "ShapePaths.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

TaskSurfaceCard::TaskSurfaceCard(double spacing, double inset,
                                 std::optional<double> horizontalInset, double cornerRadius,
                                 QWidget *parent)
    : SurfaceWidget(parent)
    , m_cornerRadius(cornerRadius)
    , m_layout(new QVBoxLayout(this))
{
    // A missing horizontal inset falls back to `inset`, while an explicit 0 is kept and lets rows
    // reach the sides. Layout margins are whole pixels, so an inset of 12.5 becomes 13.
    const int side = qRound(horizontalInset.value_or(inset));
    const int vertical = qRound(inset);
    m_layout->setContentsMargins(side, vertical, side, vertical);
    m_layout->setSpacing(qRound(spacing));
    m_layout->setAlignment(Qt::AlignTop);
    auto *caster = new ShadowCaster(this, ShadowCaster::Shape::Rounded, cornerRadius);
    caster->setShadow(QColor::fromRgbF(0, 0, 0, 0.055f), 8, {0, 4});
    caster->setOuterStroke(Palette::withOpacity(Palette::rimWhite(), 0.92));
    setShadowCaster(caster);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The layout is installed on this card, so adding a widget also makes the card its parent and
// owner.
void TaskSurfaceCard::addContent(QWidget *widget)
{
    m_layout->addWidget(widget);
}

QPainterPath TaskSurfaceCard::outline() const
{
    return ShapePaths::continuousRoundedRect(QRectF(rect()), m_cornerRadius);
}

void TaskSurfaceCard::paintBackground(QPainter &painter)
{
    PaintBands::fillPath(painter, outline(), Palette::surfaceWhite());
}

void TaskSurfaceCard::paintOverlay(QPainter &painter)
{
    painter.setPen(QPen(Palette::withOpacity(Palette::rimWhite(), 0.92), 1));
    // Without clearing the brush, drawing the path could also fill it and cover the content.
    painter.setBrush(Qt::NoBrush);
    PaintBands::drawPath(painter, outline());
}
