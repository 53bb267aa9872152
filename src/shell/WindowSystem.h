#pragma once

#include "WindowPlacement.h"

#include <QList>

class QWidget;

// What the window system offers: the screens in placement terms, whether a client may place its
// windows, the application's main window, and whether a modal or file dialog is up.
class WindowSystem
{
public:
    static QList<WindowPlacement::Screen> screens();
    static int primaryScreenIndex();
    static int screenIndexOf(const QWidget *window);
    // False on Wayland, where only sizes apply.
    static bool canPlaceWindows();
    // A modal window or a visible file dialog.
    static bool systemPanelIsUp();
    // Plain top-level windows: no dialogs, tools, popups, child windows or raised levels.
    static bool isPlainWindow(const QWidget *widget);
    // The active window when it is a visible plain window, else the largest such window.
    static QWidget *appMainWindow();
    // Sets the frame, or only the size where the window system places windows itself.
    static void applyFrame(QWidget *window, const QRectF &frame);
};
