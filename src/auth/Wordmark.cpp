/*
 * Paints the mark and the name from fractions of the widget's height, so that the whole drawing
 * scales together. The name is also exposed as translated text for accessibility.
 */
#include "Wordmark.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

Wordmark::Wordmark(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wordmark"));
    setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "星梭")));
}

void Wordmark::changeEvent(QEvent *event)
{
    // The accessible name is stored as translated text, so it must be fetched again when the
    // language changes; the painted name is a fixed string.
    if (event->type() == QEvent::LanguageChange)
        setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "星梭")));
    QWidget::changeEvent(event);
}

void Wordmark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // The mark is a square of this side. For a widget of 190 by 64 the side is 64, which gives a
    // corner radius of 17.92, a stroke of 5.76 and a font size of 37.12.
    const double side = box.height();
    // A rounded ink mark with a white shuttle stroke, then the name.
    QPainterPath mark;
    const QRectF markBox(box.left(), box.top(), side, side);
    mark.addRoundedRect(markBox, side * 0.28, side * 0.28);
    painter.fillPath(mark, Palette::inkColor());
    QPen pen(Qt::white, side * 0.09);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(QPointF(markBox.left() + side * 0.28, markBox.bottom() - side * 0.3),
                     QPointF(markBox.right() - side * 0.28, markBox.top() + side * 0.3));
    painter.setPen(Palette::inkColor());
    painter.setFont(KelvraFonts::system(side * 0.58, QFont::Bold));
    // The gap after the mark is 0.22 of a side, so 1.22 sides come off the width: at 190 by 64 the
    // text starts at 78.08 and has 111.92 left.
    painter.drawText(
        QRectF(markBox.right() + side * 0.22, box.top(), box.width() - side * 1.22, side),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("星梭"));
}
