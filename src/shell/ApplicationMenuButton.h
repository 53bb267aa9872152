#pragma once

#include <QAbstractButton>

// The application menu's place in the window's own title band, beside the traffic lights: a
// small button that opens the menu below itself. It takes the keyboard focus like any button,
// and F10 opens the menu from anywhere in its window.
class ApplicationMenuButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ApplicationMenuButton(QWidget *parent = nullptr);

    // Opens the menu below the button; false when there is none.
    bool openMenu();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_hovering = false;
};
