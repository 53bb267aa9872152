/*
 * Draws the rows and turns wheel, touchpad and click events into calls on a WheelScrollModel,
 * which owns the offset and decides which row is centred. The model's signals come back as
 * repaints, and its settled signal is passed on. documentY and rowRect use the same shift in
 * opposite directions, so a click lands on the row drawn there.
 */
#include "WheelScrollColumn.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "WheelScrollModel.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

WheelScrollColumn::WheelScrollColumn(QWidget *parent)
    : QWidget(parent)
    , m_model(new WheelScrollModel(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(m_model, &WheelScrollModel::offsetChanged, this, qOverload<>(&QWidget::update));
    // The centred row differs in weight and opacity, so the row that loses the centre needs a
    // repaint as much as the one that gains it.
    connect(m_model, &WheelScrollModel::centeredChanged, this, [this](int previous, int current) {
        update(rowRect(previous).toAlignedRect());
        update(rowRect(current).toAlignedRect());
    });
    connect(m_model, &WheelScrollModel::settled, this, &WheelScrollColumn::settled);
}

void WheelScrollColumn::setContent(const QStringList &titles, int selectedIndex)
{
    if (m_titles != titles) {
        m_titles = titles;
        update();
    }
    // Runs for unchanged titles too, as the selection may have moved.
    m_model->update(int(m_titles.size()), selectedIndex);
}

int WheelScrollColumn::centeredRow() const
{
    return m_model->centered();
}

// At height 180 the shift is 90 - 72 - 18 = 0, so with offset 36 a click at y 90 is document y
// 126, inside row 1.
double WheelScrollColumn::documentY(double widgetY) const
{
    // The middle band sits in the middle of the widget; at 180 points high that is y 72 … 108.
    return widgetY + m_model->offset()
        - (height() / 2.0 - WheelScrollModel::margin - WheelScrollModel::rowHeight / 2);
}

QRectF WheelScrollColumn::rowRect(int row) const
{
    const double top = WheelScrollModel::margin + row * WheelScrollModel::rowHeight;
    const double shift
        = height() / 2.0 - WheelScrollModel::margin - WheelScrollModel::rowHeight / 2;
    return {0, top - m_model->offset() + shift, double(width()), WheelScrollModel::rowHeight};
}

QSize WheelScrollColumn::sizeHint() const
{
    return {80, 180};
}

void WheelScrollColumn::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF dirty = event->rect();
    const int centred = m_model->centered();
    for (int i = 0; i < m_titles.size(); ++i) {
        const QRectF row = rowRect(i);
        if (!row.intersects(dirty))
            continue;
        const QFont::Weight weight = i == centred ? QFont::DemiBold : QFont::Normal;
        QFont font = KelvraFonts::system(15, weight);
        // A title wider than the row less 4 points drops from size 15 to 13; what still does not
        // fit is cut by the clip below.
        if (QFontMetricsF(font).horizontalAdvance(m_titles.at(i)) > row.width() - 4)
            font = KelvraFonts::system(13, weight);
        p.setFont(font);
        p.setPen(Palette::withOpacity(Palette::inkColor(), i == centred ? 1.0 : 0.32));
        p.save();
        p.setClipRect(row);
        p.drawText(row, Qt::AlignCenter | Qt::TextSingleLine, m_titles.at(i));
        p.restore();
    }
}

void WheelScrollColumn::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_model->clickAt(documentY(event->position().y()));
    event->accept();
}

void WheelScrollColumn::wheelEvent(QWheelEvent *event)
{
    const QPoint pixels = event->pixelDelta();
    if (!pixels.isNull()) {
        // Qt reports scrolling up as positive while the model counts towards later rows, hence the
        // minus. A common wheel notch is 120 units, so an angle delta of -120 becomes +1 notch.
        m_model->scrollByPixels(-pixels.y());
    } else if (event->angleDelta().y() != 0) {
        m_model->scrollByNotches(-event->angleDelta().y() / 120.0);
    }
    // The end of a touchpad scroll may come without any movement, so it is checked apart from the
    // deltas.
    if (event->phase() == Qt::ScrollEnd)
        m_model->liveScrollEnded();
    event->accept();
}
