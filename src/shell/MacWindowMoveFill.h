#pragma once

#include <QWidget>

class QMenu;

// A transparent area that moves the window when dragged, through the window system's own move;
// its secondary click opens the application menu.
class MacWindowMoveFill : public QWidget
{
    Q_OBJECT
public:
    explicit MacWindowMoveFill(QWidget *parent = nullptr);

    // The menu its secondary click shows; not owned.
    static void setApplicationMenu(QMenu *menu);
    static QMenu *applicationMenu();
    // For containers whose empty areas move the window too: presses and secondary clicks that
    // no child took reach them.
    static bool startMove(QWidget *widget, QMouseEvent *event);
    static bool showApplicationMenu(QContextMenuEvent *event);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
