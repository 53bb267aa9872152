#include "AppLanguage.h"
#include "SettingsWrites.h"
#include "DetachedTask.h"
#include "InstallerDriver.h"
#include "MacAppUpdatePresentation.h"
#include "MacAppUpdateSheet.h"
#include "MacFormActionButton.h"
#include "MacFormSheet.h"
#include "MacOverlayHost.h"
#include "ManualScheduler.h"
#include "SettledWindow.h"
#include "UpdateHostFixture.h"
#include "UpdateTexts.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

// The presentation's automatic checks and the sheet in every state of its table.
class tst_MacAppUpdateSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void automaticChecks();
    void sheetStates_data();
    void sheetStates();
    void sheetClosesOnlyWhenIdle();
    void statusAndMessageStayAsWrittenInEnglish();
    void longNotesScrollInsideTheirBlock();

private:
    int feedRequests() const { return m_host->requestsFor(feed).size(); }
    // Whether the last trigger started a check, or the feed was asked for other than `requests`
    // times: a check starts at once when asked for, so a trigger that asked for none leaves the
    // updater idle, and the round trip lets a feed request that went out all the same reach the
    // host.
    bool checkRan(int requests) const
    {
        return m_updater->activity() != MacUpdateActivity::Idle || !m_host->host.roundTrip()
            || feedRequests() != requests;
    }
    MacAppUpdateSheet *sheet() const;
    QStringList shownButtons() const;
    void screenshot(const QString &name);

    static inline const QString feed = QStringLiteral("/updates/linux/latest.json");
    std::unique_ptr<UpdateHostFixture> m_host;
    std::unique_ptr<ManualScheduler> m_scheduler;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<MacAppUpdater> m_updater;
    std::unique_ptr<MacAppUpdatePresentation> m_presentation;
    bool m_active = true;
    // When the updater is done with what a test left it waiting on the host for.
    std::function<bool()> m_settled;
};

void tst_MacAppUpdateSheet::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_MacAppUpdateSheet::init()
{
    m_host = std::make_unique<UpdateHostFixture>();
    SettingsWrites::remove(MacAppUpdater::deferredBuildKey());
    SettingsWrites::flush();
    m_scheduler = std::make_unique<ManualScheduler>(m_host->clock);
    m_window = std::make_unique<QWidget>();
    m_window->resize(860, 680);
    m_window->show();
    m_updater = m_host->makeUpdater();
    m_active = true;
    m_settled = {};
    m_presentation = std::make_unique<MacAppUpdatePresentation>(
        *m_updater, m_window.get(), *m_scheduler, [this] { return m_active; });
}

void tst_MacAppUpdateSheet::cleanup()
{
    m_presentation.reset();
    // What the layer still waits for ends before the updater goes: held requests are answered
    // (and one still on its way finds no fault) and the updater gets to the end of them.
    m_host->host.clearFaults();
    while (m_host->host.releaseHeld()) { }
    if (m_settled)
        QTRY_VERIFY_WITH_TIMEOUT(m_settled(), 20000);
    m_updater.reset();
    m_window.reset();
    m_scheduler.reset();
    m_host.reset();
}

MacAppUpdateSheet *tst_MacAppUpdateSheet::sheet() const
{
    return m_presentation->sheetHost()
        ? m_presentation->sheetHost()->findChild<MacAppUpdateSheet *>()
        : nullptr;
}

QStringList tst_MacAppUpdateSheet::shownButtons() const
{
    QStringList shown;
    for (const char *name : {"updateCancel", "updateClose", "updatePrimary"}) {
        auto *button = sheet()->findChild<MacFormActionButton *>(name);
        if (button->isVisibleTo(sheet()))
            shown << button->text();
    }
    return shown;
}

void tst_MacAppUpdateSheet::screenshot(const QString &name)
{
    const QByteArray dir = qgetenv("KELVRA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QVERIFY(waitUntilSettled(m_window.get()));
    m_window->grab().save(QString::fromLocal8Bit(dir) + "/update-" + name + ".png");
}

void tst_MacAppUpdateSheet::automaticChecks()
{
    m_host->publish(5, releaseZip(5));
    // Every check here gets its answer, the last one too.
    m_settled = [this] { return m_updater->activity() == MacUpdateActivity::Idle; };
    // Off: nothing on first show, on activation or on the timer.
    m_presentation->appeared();
    m_presentation->becameActive();
    m_scheduler->advance(MacAppUpdatePresentation::timerMilliseconds);
    QVERIFY(!checkRan(0));
    QVERIFY(!m_updater->lastAutomaticCheck().isValid());

    // Turned on: one check at once.
    m_presentation->setEnabled(true);
    QTRY_COMPARE(feedRequests(), 1);
    // Its answer is in before the next trigger, which would otherwise find the updater busy.
    QTRY_COMPARE(m_updater->activity(), MacUpdateActivity::Idle);
    // Becoming active again within 6 hours sends nothing.
    m_scheduler->advance(qint64(3600) * 1000);
    m_presentation->becameActive();
    QVERIFY(!checkRan(1));

    // The timer's tick after 6 hours checks while the application is active...
    m_scheduler->advance(MacAppUpdatePresentation::timerMilliseconds - qint64(3600) * 1000);
    QTRY_COMPARE(feedRequests(), 2);
    QTRY_COMPARE(m_updater->activity(), MacUpdateActivity::Idle);
    // ...and not while it is inactive.
    m_active = false;
    m_scheduler->advance(MacAppUpdatePresentation::timerMilliseconds);
    QVERIFY(!checkRan(2));
    // Nothing newer: the sheet never opened.
    QVERIFY(!m_presentation->sheetHost());

    // Off again, then on: a check at once, subject to the 6-hour interval of the updater.
    m_presentation->setEnabled(false);
    m_presentation->setEnabled(true);
    QTRY_COMPARE(feedRequests(), 3);
}

void tst_MacAppUpdateSheet::sheetStates_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("shown"); // widgets shown, by object name
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("message");

    const QStringList none;
    const QStringList closeAndRecheck {"关闭", "重新检查"};
    const QStringList laterAndInstall {"稍后", "更新并重启"};
    QTest::newRow("checking") << "checking"
                              << "正在更新" << QStringList {"updateCheckingRow", "updateProgress"}
                              << none << QString();
    QTest::newRow("installation checking")
        << "installation checking"
        << "正在更新" << QStringList {"updateCheckingRow", "updateProgress"}
        << QStringList {"取消更新"} << QString();
    QTest::newRow("found") << "found"
                           << "发现新版本" << QStringList {"updateReleaseBlock", "updateSaveHint"}
                           << laterAndInstall << QString();
    QTest::newRow("up to date") << "up to date"
                                << "检查更新" << QStringList {"updateMessage"} << closeAndRecheck
                                << "当前已是最新版本";
    QTest::newRow("system too old") << "system too old"
                                    << "检查更新" << QStringList {"updateMessage"}
                                    << closeAndRecheck << "新版需要 Debian 13 或更高版本";
    QTest::newRow("failed check") << "failed check"
                                  << "检查更新" << QStringList {"updateMessage"} << closeAndRecheck
                                  << "更新信息校验失败，请稍后重试";
    QTest::newRow("cancelled, still installable")
        << "cancelled"
        << "发现新版本" << QStringList {"updateReleaseBlock", "updateSaveHint", "updateMessage"}
        << laterAndInstall << "更新已取消，可稍后重试";
    QTest::newRow("release changed") << "release changed"
                                     << "检查更新" << QStringList {"updateMessage"}
                                     << closeAndRecheck << "更新信息已变化，请重新检查更新";
    QTest::newRow("downloading") << "downloading"
                                 << "正在更新"
                                 << QStringList {"updateReleaseBlock", "updateProgress",
                                                 "updateProgressBar"}
                                 << QStringList {"取消更新"} << QString();
    QTest::newRow("extracting") << "extracting"
                                << "正在更新"
                                << QStringList {"updateReleaseBlock", "updateProgress"} << none
                                << QString();
    QTest::newRow("installing") << "installing"
                                << "正在更新"
                                << QStringList {"updateReleaseBlock", "updateProgress"} << none
                                << QString();
}

void tst_MacAppUpdateSheet::sheetStates()
{
    QFETCH(QString, situation);
    QFETCH(QString, title);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, buttons);
    QFETCH(QString, message);

    const QByteArray archive = releaseZip(6);
    m_host->publish(6, archive);
    InstallerDriver driver(*m_updater);
    auto check = [this] { UpdateHostFixture::check(*m_updater, true); };
    if (situation == "checking") {
        m_host->host.addFault({.path = feed, .kind = LocalFault::Kind::Hold});
        runDetached(m_updater->checkForUpdates(true), "test");
        m_settled = [this] { return m_updater->activity() == MacUpdateActivity::Idle; };
    } else if (situation == "installation checking") {
        check();
        m_host->host.addFault({.path = feed, .kind = LocalFault::Kind::Hold});
        m_updater->installUpdate();
        // Once the feed answers, the installation runs through to the relaunch.
        m_settled = [this] {
            return m_updater->activity() == MacUpdateActivity::Idle
                || !m_host->relaunches.isEmpty();
        };
    } else if (situation == "up to date") {
        m_host->publish(5, releaseZip(5));
        check();
    } else if (situation == "system too old") {
        QJsonObject record = m_host->release(6, archive, "kelvra-6.zip");
        record.insert("minimumSystemVersion", "13");
        m_host->publishFeed(record);
        check();
    } else if (situation == "failed check") {
        m_host->host.setUpdateFile(
            "latest.json",
            UpdateFeedSigner().envelope(m_host->release(6, archive, "kelvra-6.zip")));
        check();
    } else {
        check();
        if (situation == "cancelled") {
            driver.userCheckStarted([] {});
            m_updater->cancelUpdate();
        } else if (situation == "release changed") {
            driver.updateFound({"7", "1.7.0", m_host->fileUrl("kelvra-7.zip"), true});
        } else if (situation != "found") {
            driver.downloadStarted([] {});
            driver.dataReceived(archive.size() * 2 / 5);
            if (situation != "downloading")
                driver.extractionStarted();
            if (situation == "installing")
                driver.installing();
        }
    }

    QTRY_VERIFY(sheet());
    MacAppUpdateSheet *shownSheet = sheet();
    QCOMPARE(shownSheet->form()->titleKey(), title);
    QCOMPARE(shownSheet->form()->isBusy(), title == "正在更新");
    const QString version = QStringLiteral("当前版本 1.4.0（5）");
    QCOMPARE(shownSheet->findChild<QLabel *>("updateCurrentVersion")->text(), version);
    for (const char *name : {"updateCheckingRow", "updateReleaseBlock", "updateProgress",
                             "updateProgressBar", "updateSaveHint", "updateMessage"}) {
        auto *widget = shownSheet->findChild<QWidget *>(name);
        QVERIFY2(widget->isVisibleTo(shownSheet) == shown.contains(name), name);
    }
    QCOMPARE(shownButtons(), buttons);
    if (!message.isEmpty())
        QCOMPARE(shownSheet->findChild<QLabel *>("updateMessage")->text(), message);
    if (situation == "downloading") {
        // About two fifths of the declared bytes, to the bar's thousandths.
        QCOMPARE(shownSheet->findChild<QProgressBar *>("updateProgressBar")->value(),
                 int(m_updater->progress() * 1000));
        QVERIFY(qAbs(m_updater->progress() - 0.4) < 0.01);
    }
    if (shown.contains("updateReleaseBlock")) {
        QCOMPARE(shownSheet->findChild<QLabel *>("updateReleaseTitle")->text(),
                 QStringLiteral("版本 1.6.0（6）"));
        QCOMPARE(shownSheet->findChild<QLabel *>("updateMinimumSystem")->text(),
                 QStringLiteral("需要 Debian 12 或更高版本"));
    }
    screenshot(QString(situation).replace(' ', '-').replace(",", ""));
}

void tst_MacAppUpdateSheet::sheetClosesOnlyWhenIdle()
{
    m_host->publish(6, releaseZip(6));
    UpdateHostFixture::check(*m_updater, true);
    InstallerDriver driver(*m_updater);
    driver.downloadStarted([] {});
    QTRY_VERIFY(sheet());
    // The close control, the buttons and the panel all refuse while the download runs.
    sheet()->form()->closeRequested();
    m_presentation->sheetHost()->requestClose();
    QVERIFY(m_updater->showing());
    QVERIFY(!sheet()->findChild<MacFormActionButton *>("updateClose")->isVisibleTo(sheet()));

    // "取消更新" ends it; then "稍后" closes the sheet and defers the build.
    QTest::mouseClick(sheet()->findChild<MacFormActionButton *>("updateCancel"), Qt::LeftButton);
    QCOMPARE(m_updater->activity(), MacUpdateActivity::Idle);
    QTest::mouseClick(sheet()->findChild<MacFormActionButton *>("updateClose"), Qt::LeftButton);
    QVERIFY(!m_updater->showing());
    QTRY_VERIFY(!m_presentation->sheetHost());
    SettingsWrites::flush();
    QCOMPARE(QSettings().value(MacAppUpdater::deferredBuildKey()).toLongLong(), 6);
}

// In the English interface the buttons are translated; the status line and the message are not.
void tst_MacAppUpdateSheet::statusAndMessageStayAsWrittenInEnglish()
{
    QSettings settings;
    storeAppLanguage(settings, AppLanguage::English);
    const auto restore
        = qScopeGuard([&] { storeAppLanguage(settings, AppLanguage::SimplifiedChinese); });
    m_host->publish(6, releaseZip(6));
    UpdateHostFixture::check(*m_updater, true);
    InstallerDriver driver(*m_updater);
    driver.downloadStarted([] {});
    QTRY_VERIFY(sheet());
    QCOMPARE(sheet()->findChild<QLabel *>("updateStatus")->text(), QStringLiteral("正在下载更新…"));
    QCOMPARE(shownButtons(), QStringList {"Cancel Update"});
    QTest::mouseClick(sheet()->findChild<MacFormActionButton *>("updateCancel"), Qt::LeftButton);
    QCOMPARE(m_updater->activity(), MacUpdateActivity::Idle);
    QCOMPARE(sheet()->findChild<QLabel *>("updateMessage")->text(),
             QStringLiteral("更新已取消，可稍后重试"));
    QCOMPARE(shownButtons().first(), QStringLiteral("Later"));
}

void tst_MacAppUpdateSheet::longNotesScrollInsideTheirBlock()
{
    const QByteArray archive = releaseZip(6);
    QJsonObject record = m_host->release(6, archive, "kelvra-6.zip");
    QString notes;
    for (int line = 1; line <= 30; ++line)
        notes += QStringLiteral("第 %1 项：改进了任务同步与通知。\n").arg(line);
    record.insert("notes", notes);
    m_host->host.setUpdateFile("kelvra-6.zip", archive);
    m_host->publishFeed(record);
    UpdateHostFixture::check(*m_updater, true);
    QTRY_VERIFY(sheet());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto *scroll = sheet()->findChild<QScrollArea *>("updateNotesScroll");
    QCOMPARE(scroll->height(), 120);
    QVERIFY(scroll->widget()->sizeHint().height() > 120);
    screenshot("long-notes");
}

QTEST_MAIN(tst_MacAppUpdateSheet)
#include "tst_MacAppUpdateSheet.moc"
