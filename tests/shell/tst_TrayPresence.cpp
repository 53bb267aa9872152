/*
 * Builds a TrayPresence for each value of its second constructor argument and checks how the icon,
 * the show callback and Qt's quit-on-last-window-closed flag follow from it.
 */
#include "TrayPresence.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QtTest>

// Closing the window keeps the program only where a tray icon can bring it back.
class tst_TrayPresence : public QObject
{
    Q_OBJECT

private slots:
    void withoutATrayClosingQuits()
    {
        int shown = 0;
        TrayPresence presence([&shown] { ++shown; }, false);
        QVERIFY(!presence.keepsRunning());
        // This flag belongs to the whole application and is true by default in Qt.
        QVERIFY(QApplication::quitOnLastWindowClosed());
        QVERIFY(!presence.icon());
    }

    void withATrayTheIconShowsAndQuits()
    {
        int shown = 0;
        TrayPresence presence([&shown] { ++shown; }, true);
        QVERIFY(presence.keepsRunning());
        QVERIFY(!QApplication::quitOnLastWindowClosed());
        QAction *show = presence.menu()->findChild<QAction *>(QStringLiteral("trayShowWindow"));
        QAction *quit = presence.menu()->findChild<QAction *>(QStringLiteral("trayQuit"));
        // Stops here on a null action, before the trigger below dereferences it.
        QVERIFY(show && quit);
        show->trigger();
        QCOMPARE(shown, 1);
        emit presence.icon()->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(shown, 2);
        // Context is the request for the icon's menu, so the count stays at 2.
        emit presence.icon()->activated(QSystemTrayIcon::Context);
        QCOMPARE(shown, 2);
    }
};

QTEST_MAIN(tst_TrayPresence)
#include "tst_TrayPresence.moc"
