#pragma once

#include <QWidget>

class AuthGate;
class ApplicationMenuButton;
class MacTrafficLights;
class AuthEntry;

// The sign-in side of the window: the sign-in flow filling the window, with the window buttons
// over it; empty areas move the window.
class SignInSideView : public QWidget
{
    Q_OBJECT
public:
    // Takes `entry` over.
    explicit SignInSideView(AuthEntry *entry, QWidget *parent = nullptr);

    AuthGate *gate() const { return m_gate; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    AuthGate *m_gate;
    MacTrafficLights *m_lights;
    ApplicationMenuButton *m_menuButton;
};
