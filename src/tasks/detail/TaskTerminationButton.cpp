#include "TaskTerminationButton.h"

#include "Palette.h"
#include "Symbols.h"

#include <QPainter>

TaskTerminationButton::TaskTerminationButton(QWidget *parent)
    : SheetCircleButton(QStringLiteral("stop.fill"),
                        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "终止任务")), parent)
{
    setObjectName(QStringLiteral("taskTerminateButton"));
}

void TaskTerminationButton::paintButton(QPainter &painter)
{
    const QRectF circle(0, 0, 36, 36);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::dangerRed());
    painter.drawEllipse(circle);
    painter.setPen(QPen(Palette::withOpacity(Palette::rimWhite(), 0.92), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    // A 12-point semibold glyph, centred.
    Symbols::paint(painter, systemName(), QRectF(12, 12, 12, 12), Qt::white, 1.25);
}
