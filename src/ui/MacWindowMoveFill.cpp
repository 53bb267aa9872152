#include "MacWindowMoveFill.h"

#include "KitAccessibility.h"

#include <QMouseEvent>
#include <QWindow>

MacWindowMoveFill::MacWindowMoveFill(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    // Only the window's drag area: nothing for assistive technology to read.
    KitAccessibility::setHidden(this);
}

void MacWindowMoveFill::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    QWindow *handle = window()->windowHandle();
    // A full-screen window does not move.
    if (!handle || (handle->windowStates() & Qt::WindowFullScreen))
        return;
    emit windowMoveRequested(handle->startSystemMove());
}
