/*
 * Attaches a small child object to a page as its event filter, which hides the window's toolbars
 * again on each show or change of parent.
 */
#include "HiddenToolbar.h"

#include <QEvent>
#include <QMainWindow>
#include <QToolBar>

HiddenToolbar::HiddenToolbar(QWidget *view)
    : QObject(view)
{
    setObjectName(QStringLiteral("kelvraHiddenToolbar"));
    view->installEventFilter(this);
}

void HiddenToolbar::hiddenToolbar(QWidget *view)
{
    // The child found here marks a page that is already handled, so a repeated call adds no second
    // filter.
    if (!view || view->findChild<HiddenToolbar *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new HiddenToolbar(view);
    // The filter sees later events only, so a page already in its window is dealt with now.
    hideToolbarsOf(view);
}

void HiddenToolbar::hideToolbarsOf(QWidget *view)
{
    auto *window = qobject_cast<QMainWindow *>(view->window());
    if (!window)
        return;
    for (QToolBar *bar : window->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
        bar->hide();
}

bool HiddenToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
        hideToolbarsOf(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}
