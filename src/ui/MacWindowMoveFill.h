#pragma once

#include <QWidget>

// A transparent area that moves its window when the user drags on it with the left button.
class MacWindowMoveFill : public QWidget
{
    Q_OBJECT
public:
    explicit MacWindowMoveFill(QWidget *parent = nullptr);

signals:
    // A left press asked the window manager to move the window; `started` tells whether it
    // took the request (some platforms cannot move windows for a client).
    void windowMoveRequested(bool started);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
