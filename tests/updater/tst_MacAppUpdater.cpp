/*
 * Plays the install layer by calling InstallerDriver directly, then checks the activity, message,
 * progress and release that the updater shows. updaterWithRelease() supplies the usual start: a
 * signed feed for build 6 has been checked and its release is held, but the host has no archive.
 * Driver calls change the updater before they return, so their results are read at once. Only
 * updateFoundMatchesTheVerifiedRelease() calls installUpdate(), and it holds the feed request so
 * that the real layer does not answer in between.
 */
#include "InstallerDriver.h"
#include "UpdateHostFixture.h"
#include "UpdateTexts.h"

#include <QStandardPaths>
#include <QtTest>

// The install layer's callbacks and what each does to the updater's state.
class tst_MacAppUpdater : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void defaults();
    void updateFoundMatchesTheVerifiedRelease_data();
    void updateFoundMatchesTheVerifiedRelease();
    void downloadProgressIsScaledByTheFeed();
    void extractionTakesTheCancelAway();
    void cancelRunsTheActionOnce();
    void endings_data();
    void endings();
    void installRepliesNeedARequest();
    void driverWithoutOwnerOnlyAnswers();

private:
    // An updater holding the verified release of build 6 (1024 bytes declared).
    std::unique_ptr<MacAppUpdater> updaterWithRelease();

    std::unique_ptr<UpdateHostFixture> m_host;
};

void tst_MacAppUpdater::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_MacAppUpdater::init()
{
    // Qt Test calls this before each test function and each data row, so no row sees another's
    // requests or feed. The updaters are locals of the tests and are gone by the time the host is
    // replaced.
    m_host = std::make_unique<UpdateHostFixture>();
}

std::unique_ptr<MacAppUpdater> tst_MacAppUpdater::updaterWithRelease()
{
    QJsonObject record = m_host->release(6, releaseZip(6), "kelvra-6.zip");
    // Replaces the archive's real size, so progress works out to plain fractions: 256 bytes are
    // 0.25. The record is signed afterwards and stays valid.
    record.insert("bytes", 1024);
    m_host->publishFeed(record);
    auto updater = m_host->makeUpdater();
    // A check asked for by the user, finished on return; it leaves the updater idle with the
    // release in hand.
    UpdateHostFixture::check(*updater, true);
    return updater;
}

void tst_MacAppUpdater::defaults()
{
    auto updater = m_host->makeUpdater();
    QVERIFY(!updater->showing());
    QCOMPARE(updater->activity(), MacUpdateActivity::Idle);
    QCOMPARE(updater->progress(), 0.0);
    QVERIFY(!updater->release());
    QVERIFY(updater->message().isEmpty());
    QVERIFY(!updater->hasCancellation());
    QVERIFY(!updater->lastAutomaticCheck().isValid());
    QCOMPARE(MacAppUpdater::currentBuild(), 5);
    QCOMPARE(MacAppUpdater::currentDisplayVersion(), "1.4.0");
    // Without a build number every valid release is newer.
    QCoreApplication::instance()->setProperty("buildNumber", QVariant());
    QCOMPARE(MacAppUpdater::currentBuild(), 0);
    // The property lives on the application object and would outlast this test, so it is put back.
    QCoreApplication::instance()->setProperty("buildNumber", QStringLiteral("5"));
}

void tst_MacAppUpdater::updateFoundMatchesTheVerifiedRelease_data()
{
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("sameUrl");
    QTest::addColumn<bool>("installable");
    QTest::addColumn<bool>("install");

    QTest::newRow("same release") << "6"
                                  << "1.6.0" << true << true << true;
    QTest::newRow("other build") << "7"
                                 << "1.6.0" << true << true << false;
    // A lenient number parser reads "+6" as 6; the item has to be refused all the same.
    QTest::newRow("build with a sign") << "+6"
                                       << "1.6.0" << true << true << false;
    QTest::newRow("other version") << "6"
                                   << "1.6.1" << true << true << false;
    QTest::newRow("other url") << "6"
                               << "1.6.0" << false << true << false;
    // Build, version and address all match here, so the installable flag alone decides.
    QTest::newRow("informational item") << "6"
                                        << "1.6.0" << true << false << false;
}

void tst_MacAppUpdater::updateFoundMatchesTheVerifiedRelease()
{
    QFETCH(QString, build);
    QFETCH(QString, version);
    QFETCH(bool, sameUrl);
    QFETCH(bool, installable);
    QFETCH(bool, install);
    // The release is verified before the feed is held; in the other order this check would be left
    // waiting for its answer.
    auto updater = updaterWithRelease();
    // The layer's own feed request waits, so the item comes from this test alone.
    m_host->host.addFault({.path = "/updates/linux/latest.json", .kind = LocalFault::Kind::Hold});
    updater->installUpdate();
    QCOMPARE(updater->activity(), MacUpdateActivity::Checking);
    // The way to cancel arrives on a later turn of the event loop, after the activity has already
    // changed to Checking.
    QTRY_VERIFY(updater->hasCancellation());
    const QString url
        = sameUrl ? updater->release()->url.toString() : m_host->fileUrl("kelvra-6b.zip");

    InstallerDriver driver(*updater);
    const InstallerCallbacks::Choice choice
        = driver.updateFound({build, version, url, installable});
    // Only the row that matches in all points gets Install; one difference in build, version,
    // address or installable flag is enough to refuse.
    QCOMPARE(choice == InstallerCallbacks::Choice::Install, install);
    if (install) {
        QCOMPARE(updater->activity(), MacUpdateActivity::Checking);
        QVERIFY(updater->release());
        // Ends the installation that is still waiting for the held feed, so this row downloads
        // nothing either.
        updater->cancelUpdate();
        QCOMPARE(updater->message().key, UpdateTexts::installCancelled());
        // The aborted feed request ends the layer's check on a later turn of the event loop; a
        // round trip to the host runs the loop well past it.
        QVERIFY(m_host->host.roundTrip());
    } else {
        QCOMPARE(choice, InstallerCallbacks::Choice::Dismiss);
        QCOMPARE(updater->message().key, UpdateTexts::releaseChanged());
        // After a mismatch the verified release is dropped too, so a new check is needed before
        // anything can be installed.
        QVERIFY(!updater->release());
        QCOMPARE(updater->activity(), MacUpdateActivity::Idle);
        // The layer's own item then finds no request either and installs nothing.
        QSignalSpy changes(updater.get(), &MacAppUpdater::changed);
        // One request came from updaterWithRelease(), the second is the held one. It must have
        // reached the host before releaseHeld() has something to answer.
        QTRY_COMPARE(m_host->requestsFor("/updates/linux/latest.json").size(), 2);
        QVERIFY(m_host->host.releaseHeld());
        // The signal shows that the layer's answer has arrived; the message is compared after it,
        // since an earlier look would prove nothing.
        QTRY_VERIFY(changes.count() > 0);
        QCOMPARE(updater->message().key, UpdateTexts::releaseChanged());
    }
    QVERIFY(m_host->relaunches.isEmpty());
    QCOMPARE(m_host->requestsFor("/updates/linux/kelvra-6.zip").size(), 0);
}

void tst_MacAppUpdater::downloadProgressIsScaledByTheFeed()
{
    auto updater = updaterWithRelease();
    InstallerDriver driver(*updater);
    int cancels = 0;
    // The action only counts, so the zero at the end shows that neither progress, a second
    // download nor finishWithMessage() runs it.
    driver.downloadStarted([&] { ++cancels; });
    QCOMPARE(updater->activity(), MacUpdateActivity::Downloading);
    QVERIFY(updater->hasCancellation());
    driver.dataReceived(256);
    QCOMPARE(updater->progress(), 0.25);
    // 2048 is more than the 1024 declared, so the progress stops at 1.0 instead of passing it.
    driver.dataReceived(2048);
    QCOMPARE(updater->progress(), 1.0);
    // A new download starts from zero.
    driver.downloadStarted([&] { ++cancels; });
    QCOMPARE(updater->progress(), 0.0);
    driver.dataReceived(512);
    QCOMPARE(updater->progress(), 0.5);
    // Without a release the progress stays where it was.
    QJsonObject record = m_host->release(6, releaseZip(6), "kelvra-6.zip");
    // Ends the download first, because a busy updater would not take the check below.
    updater->finishWithMessage({});
    // With no feed to read, the check fails and the release is given up, which leaves
    // dataReceived() no declared size to divide by.
    m_host->host.removeUpdateFile("latest.json");
    UpdateHostFixture::check(*updater, true);
    QVERIFY(!updater->release());
    driver.dataReceived(512);
    QCOMPARE(updater->progress(), 0.5);
    QCOMPARE(cancels, 0);
}

void tst_MacAppUpdater::extractionTakesTheCancelAway()
{
    auto updater = updaterWithRelease();
    InstallerDriver driver(*updater);
    driver.downloadStarted([] {});
    driver.extractionStarted();
    QCOMPARE(updater->activity(), MacUpdateActivity::Extracting);
    QVERIFY(!updater->hasCancellation());
    // No action is left to run once extraction has begun, so the call changes nothing and the
    // installation goes on.
    updater->cancelUpdate();
    QCOMPARE(updater->activity(), MacUpdateActivity::Extracting);
    driver.installing();
    QCOMPARE(updater->activity(), MacUpdateActivity::Installing);
    // Dismissing is refused during the installation, so the sheet stays up.
    updater->dismissSheet();
    QVERIFY(updater->showing());
}

void tst_MacAppUpdater::cancelRunsTheActionOnce()
{
    auto updater = updaterWithRelease();
    InstallerDriver driver(*updater);
    int cancels = 0;
    driver.userCheckStarted([&] { ++cancels; });
    QVERIFY(updater->hasCancellation());
    // The first call runs the action and forgets it; the second finds nothing to run, and the
    // count stays at 1.
    updater->cancelUpdate();
    updater->cancelUpdate();
    QCOMPARE(cancels, 1);
    QCOMPARE(updater->message().key, UpdateTexts::installCancelled());
    QCOMPARE(updater->activity(), MacUpdateActivity::Idle);
    QVERIFY(updater->showing());
    // A later dismissal from the layer changes nothing.
    driver.installationDismissed();
    // The updater is idle by now. The same dismissal during an active download would set
    // installStopped(), as endings() shows.
    QCOMPARE(updater->message().key, UpdateTexts::installCancelled());
    // The release is still installable: the sheet offers "更新并重启" again.
    QVERIFY(updater->canInstall());
}

void tst_MacAppUpdater::endings_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("not found") << "not found" << UpdateTexts::nothingToInstall() << QStringList();
    // The text passed to updaterFailed() is not the message itself but becomes its argument.
    QTest::newRow("failure") << "failure" << UpdateTexts::installFailed()
                             << QStringList {UpdateTexts::downloadFailed()};
    QTest::newRow("dismissed while active")
        << "dismissed" << UpdateTexts::installStopped() << QStringList();
}

void tst_MacAppUpdater::endings()
{
    QFETCH(QString, ending);
    QFETCH(QString, message);
    QFETCH(QStringList, arguments);
    auto updater = updaterWithRelease();
    // Closes the sheet that the check opened, so finding it shown at the end proves that the
    // download or its ending brought it back.
    updater->dismissSheet();
    InstallerDriver driver(*updater);
    driver.downloadStarted([] {});
    if (ending == "not found")
        driver.updateNotFound();
    else if (ending == "failure")
        driver.updaterFailed(UpdateTexts::downloadFailed());
    else
        driver.installationDismissed();
    QCOMPARE(updater->message().key, message);
    QCOMPARE(updater->message().arguments, arguments);
    QCOMPARE(updater->activity(), MacUpdateActivity::Idle);
    QVERIFY(!updater->hasCancellation());
    QVERIFY(updater->showing());
    // None of the three endings gives up the verified release, unlike an item that does not match
    // it.
    QVERIFY(updater->release());
}

void tst_MacAppUpdater::installRepliesNeedARequest()
{
    auto updater = updaterWithRelease();
    InstallerDriver driver(*updater);
    // installUpdate() was not called, so there is no request to answer. Even an item equal to the
    // verified release is turned down.
    QCOMPARE(driver.readyToInstall(), InstallerCallbacks::Choice::Skip);
    QCOMPARE(driver.updateFound({"6", "1.6.0", updater->release()->url.toString(), true}),
             InstallerCallbacks::Choice::Dismiss);
}

void tst_MacAppUpdater::driverWithoutOwnerOnlyAnswers()
{
    auto updater = updaterWithRelease();
    InstallerDriver driver(*updater);
    // The driver outlives the updater here. Its calls must notice that and fall back to the
    // refusing answers; the ones without a result just have to return.
    updater.reset();
    QCOMPARE(driver.readyToInstall(), InstallerCallbacks::Choice::Skip);
    QCOMPARE(driver.updateFound({"6", "1.6.0", "", true}), InstallerCallbacks::Choice::Dismiss);
    driver.dataReceived(10);
    driver.updateNotFound();
    driver.installationDismissed();
}

// No window is needed, so a QCoreApplication is enough; the fixture relies on it for the build
// number property.
QTEST_GUILESS_MAIN(tst_MacAppUpdater)
#include "tst_MacAppUpdater.moc"
