/*
 * Drives the application window through one update from build 5 to build 6: the menu action opens
 * the sheet, the sheet's button downloads and installs, and the recorded relaunch ends the
 * installation. A plain local service answers as the application's server while the fixture's TLS
 * host serves feed and archive, so the update traffic can be counted by itself. Steps that finish
 * later are awaited with the QTRY macros, which keep the event loop running.
 */
#include "../UpdateHostFixture.h"
#include "SettingsWrites.h"
#include "Clock.h"
#include "DesktopNotificationCenter.h"
#include "IOSNotificationSettings.h"
#include "KelvraApp.h"
#include "KelvraMainWindow.h"
#include "MacAppUpdatePresentation.h"
#include "MacAppUpdateSheet.h"
#include "MacFormActionButton.h"
#include "MacFormSheet.h"
#include "MacOverlayHost.h"
#include "MemoryVault.h"
#include "Motion.h"
#include "NoticeBoard.h"
#include "RootView.h"
#include "Scheduler.h"
#include "SettledWindow.h"
#include "ShellTestSupport.h"
#include "WindowModeState.h"

#include <QAction>
#include <QDBusConnection>
#include <QMenu>
#include <QStandardPaths>
#include <QtTest>

// "检查更新…" in the application menu, the sheet over the window, and "更新并重启" against the
// update host on TLS and a temporary release tree, with the relaunch recorded.
class tst_UpdaterEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menuCheckThenUpdateAndRestart();

private:
    void screenshot(QWidget *window, const QString &name);
};

void tst_UpdaterEndToEnd::initTestCase()
{
    // Moves the QStandardPaths locations to test folders, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // No animation (nor the sign-in side's typing loop) outlives the window.
    Motion::overrideReduceMotion(true);
}

void tst_UpdaterEndToEnd::screenshot(QWidget *window, const QString &name)
{
    // Without the variable the run also skips the wait for the window to settle.
    if (qEnvironmentVariableIsEmpty("KELVRA_SCREENSHOT_DIR"))
        return;
    waitUntilSettled(window);
    saveScreenshot(window, "e2e-update-" + name);
}

void tst_UpdaterEndToEnd::menuCheckThenUpdateAndRestart()
{
    // Declared first and so destroyed last: the updater's relaunch callback refers to it.
    UpdateHostFixture updates;
    useOwnSettings("tst_UpdaterEndToEnd");
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4.0"));
    LocalService service;
    QVERIFY(service.listenOnLoopback());
    // No connection of this name is opened here, so the object is disconnected and the
    // notification center has no bus to talk to.
    const QDBusConnection none(QStringLiteral("kelvra-no-bus"));
    DesktopNotificationCenter center(none, none, Clock::system(), Scheduler::system());
    IOSNotificationSettings settings(center);
    NoticeBoard board(Clock::system());
    // This state is shared across the process, so it is put back to its defaults before the window
    // is made.
    WindowModeState::shared() = {};
    MemoryVault vault;
    auto updater = updates.makeUpdater();

    KelvraApp::Setup setup;
    setup.baseURL = service.baseURL();
    setup.tokenVault = &vault;
    setup.notifications = NotificationServices {&settings, &board, &center};
    setup.updater = updater.get();
    auto app = std::make_unique<KelvraApp>(setup);
    // The first show already checks the feed, so the release has to be published before it.
    updates.publish(6, releaseZip(6));
    app->showAndPlace();
    QVERIFY(QTest::qWaitForWindowExposed(app->window()));
    // The first show's automatic check finds the release too; the user's check starts clean.
    QTRY_VERIFY(updater->showing());
    updater->dismissSheet();
    SettingsWrites::remove(MacAppUpdater::deferredBuildKey());
    SettingsWrites::flush();
    // The old sheet host must be gone, or the wait after the menu action would accept it as the
    // new one.
    QTRY_VERIFY(!app->updatePresentation()->sheetHost());
    // From here on the host's list holds the menu check and the installation, which the counts at
    // the end rely on.
    updates.host.clearRequests();

    QAction *check = app->checkForUpdatesAction();
    QVERIFY(check->isEnabled());
    QCOMPARE(app->applicationMenu()->actions().indexOf(check), 0);
    check->trigger();
    QTRY_VERIFY(app->updatePresentation()->sheetHost());
    MacOverlayHost *host = app->updatePresentation()->sheetHost();
    QCOMPARE(host->parentWidget(), app->rootView());
    auto *sheet = host->findChild<MacAppUpdateSheet *>();
    QTRY_COMPARE(sheet->form()->titleKey(), QStringLiteral("发现新版本"));
    screenshot(app->window(), "found");

    // The archive arrives slowly, so the download can be seen.
    updates.host.addFault(
        {.path = "/updates/linux/kelvra-6.zip", .kind = LocalFault::Kind::Delay, .delayMs = 600});
    auto *install = sheet->findChild<MacFormActionButton *>("updatePrimary");
    QCOMPARE(install->text(), QStringLiteral("更新并重启"));
    QTest::mouseClick(install, Qt::LeftButton);
    QTRY_COMPARE(updater->activity(), MacUpdateActivity::Downloading);
    screenshot(app->window(), "downloading");
    QTRY_VERIFY_WITH_TIMEOUT(!updates.relaunches.isEmpty(), 20000);
    // Nothing was really restarted, so the updater is still in its last state and the sheet can be
    // pictured.
    QCOMPARE(updater->activity(), MacUpdateActivity::Installing);
    screenshot(app->window(), "installing");

    const QString root = updates.root.path();
    QCOMPARE(updates.relaunches, QStringList {root + "/current/bin/kelvra"});
    // QFile::symLinkTarget() returns an absolute path even for a relative link. The build that was
    // running, 5, stays reachable through previous.
    QCOMPARE(QFile::symLinkTarget(root + "/current"), root + "/releases/6");
    QCOMPARE(QFile::symLinkTarget(root + "/previous"), root + "/releases/5");
    // The feed twice (the check and the installation), the archive once; never a token.
    QCOMPARE(updates.requestsFor("/updates/linux/latest.json").size(), 2);
    QCOMPARE(updates.requestsFor("/updates/linux/kelvra-6.zip").size(), 1);
    for (const RecordedRequest &request : updates.host.requests()) {
        QVERIFY(!request.headers.contains("authorization"));
        QVERIFY(!request.headers.contains("cookie"));
    }
    // The application was given plain pointers to the vault, the notification objects and the
    // updater, so it goes while they still exist.
    app.reset();
}

QTEST_MAIN(tst_UpdaterEndToEnd)
#include "tst_UpdaterEndToEnd.moc"
