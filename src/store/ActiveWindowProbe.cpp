/*
 * Walks the top-level windows and stops at the first one that qualifies.
 */
#include "ActiveWindowProbe.h"

#include <QGuiApplication>
#include <QWindow>

bool ActiveWindowProbe::appHasActiveWindow()
{
    // Without a GUI application there is no application state or window list to ask, so the answer
    // is false.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return false;
    const auto windows = QGuiApplication::topLevelWindows();
    for (const QWindow *window : windows) {
        if (!window->isVisible() || (window->windowStates() & Qt::WindowMinimized))
            continue;
        const Qt::WindowFlags flags = window->flags();
        if (flags.testFlag(Qt::WindowStaysOnTopHint))
            continue;
        // Tool windows, popups and splash screens have types of their own and do not count.
        const Qt::WindowType type = window->type();
        if (type == Qt::Window || type == Qt::Dialog)
            return true;
    }
    return false;
}
