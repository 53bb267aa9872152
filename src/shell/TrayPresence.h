#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

// Where the program lives once its window is closed. With a system tray it stays, reachable
// through a tray icon that shows the window again or quits; without one, closing the last
// window quits, since nothing else would bring the window back.
class TrayPresence : public QObject
{
    Q_OBJECT
public:
    // `show` brings the window back; `trayAvailable` is the desktop's answer.
    TrayPresence(std::function<void()> show, bool trayAvailable, QObject *parent = nullptr);
    ~TrayPresence() override;

    bool keepsRunning() const { return m_icon != nullptr; }
    QSystemTrayIcon *icon() const { return m_icon; }
    QMenu *menu() const { return m_menu.get(); }

private:
    std::function<void()> m_show;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_icon = nullptr;
};
