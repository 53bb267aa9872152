#pragma once

class QContextMenuEvent;
class QMenu;
class QMouseEvent;
class QWidget;

// The application menu ("退出") that secondary clicks on empty window areas open, and the move
// of the window from presses on empty areas that no child took.
class ApplicationMenu
{
public:
    // Not owned.
    static void setMenu(QMenu *menu);
    static QMenu *menu();
    static bool popup(QContextMenuEvent *event);
    // A left press moves the window through the window system.
    static bool startMove(QWidget *widget, QMouseEvent *event);
};
