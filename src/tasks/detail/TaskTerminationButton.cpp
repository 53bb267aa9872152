/*
 * Draws the sheet's circular terminate button by hand: a filled disc first, then its rim, then the
 * stop mark on top.
 */
#include "TaskTerminationButton.h"

#include "Palette.h"
#include "StopMark.h"
#include "TaskDetailSheetParts.h"

#include <QPainter>

TaskTerminationButton::TaskTerminationButton(QWidget *parent)
    : SheetCircleButton(QStringLiteral("stop.fill"),
                        TaskDetailSheetParts::text(QT_TRANSLATE_NOOP("Kelvra", "终止任务")), parent)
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
    // A stroke 1 wide is centred on its path, so the half-unit inset keeps the rim inside the 36
    // by 36 circle.
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    StopMark::paint(painter, circle.center(), 12, Qt::white);
}
