/*
 * Turns left presses into a window move and secondary clicks into one menu shared by the whole
 * application. The static helpers report whether they took the event, and the handlers pass what
 * was not taken to QWidget.
 */
#include "MacWindowMoveFill.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

namespace {

// The guarded pointer reads as null once the menu is deleted, and showApplicationMenu then
// declines the click.
QPointer<QMenu> &menuSlot()
{
    static QPointer<QMenu> menu;
    return menu;
}

} // namespace

MacWindowMoveFill::MacWindowMoveFill(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("macWindowMoveFill"));
    setAttribute(Qt::WA_NoSystemBackground);
}

void MacWindowMoveFill::setApplicationMenu(QMenu *menu)
{
    menuSlot() = menu;
}

QMenu *MacWindowMoveFill::applicationMenu()
{
    return menuSlot();
}

bool MacWindowMoveFill::startMove(QWidget *widget, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    // There is no handle before the native window exists; the press is still taken.
    if (QWindow *handle = widget->window()->windowHandle())
        handle->startSystemMove();
    event->accept();
    return true;
}

bool MacWindowMoveFill::showApplicationMenu(QContextMenuEvent *event)
{
    QMenu *menu = applicationMenu();
    if (!menu)
        return false;
    menu->popup(event->globalPos());
    event->accept();
    return true;
}

void MacWindowMoveFill::mousePressEvent(QMouseEvent *event)
{
    if (!startMove(this, event))
        QWidget::mousePressEvent(event);
}

void MacWindowMoveFill::contextMenuEvent(QContextMenuEvent *event)
{
    if (!showApplicationMenu(event))
        QWidget::contextMenuEvent(event);
}
