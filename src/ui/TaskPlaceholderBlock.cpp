/*
 * Paints one rounded block in the ink colour at a given opacity, with a fixed height and a width
 * left to the parent's layout. It uses the tile radius so its corners match the tiles.
 */
#include "TaskPlaceholderBlock.h"

#include "KitMetrics.h"
#include "Palette.h"

#include <QPainter>
#include <QPainterPath>

TaskPlaceholderBlock::TaskPlaceholderBlock(int height, double opacity, QWidget *parent)
    : QWidget(parent)
    , m_opacity(opacity)
{
    setFixedHeight(height);
}

void TaskPlaceholderBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), KitMetrics::tileRadius, KitMetrics::tileRadius);
    painter.fillPath(shape, Palette::withOpacity(Palette::inkColor(), m_opacity));
}
