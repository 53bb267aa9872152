/*
 * Frames whatever input is put into its row layout: the constructor fixes the inset and least
 * height, and paintEvent draws the fill and then the outline beneath the child widgets.
 */
#include "FilmStudyInputSurface.h"

#include "PaintBands.h"
#include "Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int inset = 12;
constexpr double radius = 12;

} // namespace

FilmStudyInputSurface::FilmStudyInputSurface(int minimumHeight, Qt::Alignment alignment,
                                             QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    setMinimumHeight(minimumHeight);
    m_layout->setContentsMargins(inset, inset, inset, inset);
    m_layout->setSpacing(8);
    m_layout->setAlignment(alignment);
}

void FilmStudyInputSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a unit in on each side keeps the 1-wide outline whole: a width of 100 gives a frame
    // from 0.5 to 99.5.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);
    PaintBands::fillPath(painter, path, Palette::withOpacity(Palette::inkColor(), 0.045));
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.08), 1));
    PaintBands::drawPath(painter, path);
}
