#include "ApplicationMenu.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

QPointer<QMenu> &menuSlot()
{
    static QPointer<QMenu> menu;
    return menu;
}

} // namespace

void ApplicationMenu::setMenu(QMenu *menu)
{
    menuSlot() = menu;
}

QMenu *ApplicationMenu::menu()
{
    return menuSlot();
}

bool ApplicationMenu::popup(QContextMenuEvent *event)
{
    QMenu *shown = menu();
    if (!shown)
        return false;
    shown->popup(event->globalPos());
    event->accept();
    return true;
}

bool ApplicationMenu::startMove(QWidget *widget, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    event->accept();
    QWindow *handle = widget->window()->windowHandle();
    if (handle && !(handle->windowStates() & Qt::WindowFullScreen))
        handle->startSystemMove();
    return true;
}
