/*
 * Sets up the tray icon with a menu to show the window or quit, and ties the application's
 * quit-on-last-window rule to whether a tray exists. Without a tray the constructor stops early,
 * so icon and menu stay null and keepsRunning answers false.
 */
#include "TrayPresence.h"

#include "Localizer.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

TrayPresence::TrayPresence(std::function<void()> show, bool trayAvailable, QObject *parent)
    : QObject(parent)
    , m_show(std::move(show))
{
    QApplication::setQuitOnLastWindowClosed(!trayAvailable);
    if (!trayAvailable)
        return;
    // The menu has no parent widget and the tray icon does not take ownership of it, so the unique
    // pointer keeps it alive.
    m_menu = std::make_unique<QMenu>();
    QAction *open = m_menu->addAction(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "显示窗口"))));
    open->setObjectName(QStringLiteral("trayShowWindow"));
    connect(open, &QAction::triggered, this, [this] {
        if (m_show)
            m_show();
    });
    QAction *quit
        = m_menu->addAction(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "退出"))));
    quit->setObjectName(QStringLiteral("trayQuit"));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit);
    m_icon = new QSystemTrayIcon(QApplication::windowIcon(), this);
    m_icon->setToolTip(QApplication::applicationDisplayName());
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if ((reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    && m_show)
                    m_show();
            });
    m_icon->show();
}

// Defined here because the header only declares QMenu, and deleting it needs the full type.
TrayPresence::~TrayPresence() = default;
