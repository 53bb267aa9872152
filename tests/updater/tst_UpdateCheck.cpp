/*
 * Runs complete update checks and judges them by the updater's state and by the requests the host
 * recorded. A test first publishes a feed or sets a fault, then makes an updater from the fixture,
 * starts a check and reads the outcome. The flag given to a check is true for one the user asked
 * for and false for an automatic one; it decides whether the sheet opens and whether the interval
 * applies. Every test and table row starts with a new fixture, but settings outlive fixtures, so
 * init() also clears the deferred build.
 */
#include "UpdateHostFixture.h"
#include "SettingsWrites.h"
#include "UpdateTexts.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// The feed check against the local update host over TLS.
class tst_UpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void newerReleaseIsFound();
    void outcomes_data();
    void outcomes();
    void untrustedCertificateFails();
    void automaticChecksKeepTheirInterval();
    void deferredBuildStaysUnannounced();
    void automaticFailureWithSheetHiddenSaysNothing();
    void busyUpdaterStartsNoSecondCheck();

private:
    // Replaced by init() before each test and row. The updaters are locals of the tests, so they
    // are gone before their host is.
    std::unique_ptr<UpdateHostFixture> m_host;
};

void tst_UpdateCheck::initTestCase()
{
    // Sends QStandardPaths to test locations instead of the user's own. It runs once, before
    // init() builds the first fixture.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_UpdateCheck::init()
{
    m_host = std::make_unique<UpdateHostFixture>();
    // A deferred build left by an earlier test would keep the sheet closed: with 6 still stored,
    // an automatic check that finds build 6 announces nothing. The flush completes the removal
    // before the test starts.
    SettingsWrites::remove(MacAppUpdater::deferredBuildKey());
    SettingsWrites::flush();
}

void tst_UpdateCheck::newerReleaseIsFound()
{
    // The fixture's updater counts build 5 as up to date, so 6 is the smallest build that is
    // offered.
    m_host->publish(6, releaseZip(6));
    auto updater = m_host->makeUpdater();
    UpdateHostFixture::check(*updater, true);

    QVERIFY(updater->showing());
    QCOMPARE(updater->activity(), MacUpdateActivity::Idle);
    QVERIFY(updater->canInstall());
    // An available update is reported through release() and canInstall(); the message is kept for
    // everything else.
    QVERIFY(updater->message().isEmpty());
    QCOMPARE(updater->release()->build, 6);
    QCOMPARE(updater->release()->version, "1.6.0");

    const QList<RecordedRequest> feeds = m_host->requestsFor("/updates/linux/latest.json");
    // Also guards the next line, as first() must not be called on an empty list.
    QCOMPARE(feeds.size(), 1);
    QCOMPARE(feeds.first().headers.value("accept"), "application/json");
    // The updater's own manager: no bearer token, no cookie, nothing else downloaded.
    for (const RecordedRequest &request : m_host->host.requests()) {
        QVERIFY(!request.headers.contains("authorization"));
        QVERIFY(!request.headers.contains("cookie"));
    }
    QCOMPARE(m_host->host.requests().size(), 1);
}

void tst_UpdateCheck::outcomes_data()
{
    // The situation is a keyword that outcomes() turns into a host fault or a changed feed. The
    // last column tells whether the release stays readable after a check that offers no install.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("releaseKept");

    QTest::newRow("bad signature")
        << "bad signature" << UpdateTexts::feedSignatureInvalid() << QStringList() << false;
    QTest::newRow("redirect") << "redirect" << UpdateTexts::feedUnreadable() << QStringList()
                              << false;
    QTest::newRow("not found") << "404" << UpdateTexts::feedUnreadable() << QStringList() << false;
    QTest::newRow("oversized feed")
        << "oversized" << UpdateTexts::feedTooLarge() << QStringList() << false;
    QTest::newRow("dropped connection")
        << "drop" << UpdateTexts::checkFailed() << QStringList() << false;
    QTest::newRow("not JSON") << "html" << UpdateTexts::checkFailed() << QStringList() << false;
    // The release itself is valid, so it is kept, and the required version travels as an argument
    // of the message. It just can't be installed.
    QTest::newRow("newer system requirement")
        << "system 13" << UpdateTexts::systemTooOld() << QStringList {"13"} << true;
    QTest::newRow("same build") << "build 5" << UpdateTexts::upToDate() << QStringList() << true;
    QTest::newRow("older feed served again")
        << "build 4" << UpdateTexts::upToDate() << QStringList() << true;
}

void tst_UpdateCheck::outcomes()
{
    QFETCH(QString, situation);
    QFETCH(QString, message);
    QFETCH(QStringList, arguments);
    QFETCH(bool, releaseKept);

    const QByteArray archive = releaseZip(6);
    // Starts from a good feed and then spoils one thing. If a keyword matched no branch, the
    // update would be offered and the message comparison would fail.
    m_host->publish(6, archive);
    QJsonObject record = m_host->release(6, archive, "kelvra-6.zip");
    const QString feedPath = "/updates/linux/latest.json";
    if (situation == "bad signature") {
        // The record is unchanged and properly signed, only with a key the updater doesn't expect.
        UpdateFeedSigner other;
        m_host->host.setUpdateFile("latest.json", other.envelope(record));
    } else if (situation == "redirect") {
        // The target is an archive the host really serves, so a followed redirect would leave a
        // request behind for the last check to find.
        m_host->host.addFault({.path = feedPath,
                               .status = 302,
                               .body = {},
                               .location = m_host->fileUrl("kelvra-6.zip").toUtf8()});
    } else if (situation == "404") {
        m_host->host.removeUpdateFile("latest.json");
    } else if (situation == "oversized") {
        // Streams 1 MiB, well past the 65536 bytes a feed may have.
        m_host->host.addFault(
            {.path = feedPath, .kind = LocalFault::Kind::Stream, .streamBytes = 1024 * 1024});
    } else if (situation == "drop") {
        // Qt's manager sends a GET once more when its connection closed unanswered.
        m_host->host.addFault({.path = feedPath, .kind = LocalFault::Kind::Drop, .times = 2});
    } else if (situation == "html") {
        m_host->host.addFault(
            {.path = feedPath, .kind = LocalFault::Kind::Body, .body = "<html></html>"});
    } else if (situation == "system 13") {
        record.insert("minimumSystemVersion", "13");
        m_host->publishFeed(record);
    } else if (situation.startsWith("build ")) {
        // "build " is six characters long, so "build 4" gives 4. The record is published again
        // because the changed build needs a new signature.
        record.insert("build", situation.mid(6).toLongLong());
        m_host->publishFeed(record);
    }

    auto updater = m_host->makeUpdater();
    UpdateHostFixture::check(*updater, true);
    // Key and arguments are compared separately, so the test doesn't depend on how the final text
    // is put together.
    QCOMPARE(updater->message().key, message);
    QCOMPARE(updater->message().arguments, arguments);
    QCOMPARE(updater->release().has_value(), releaseKept);
    QVERIFY(!updater->canInstall());
    QCOMPARE(updater->activity(), MacUpdateActivity::Idle);
    QVERIFY(updater->showing());
    // A refused redirect is never followed.
    QCOMPARE(m_host->requestsFor("/updates/linux/kelvra-6.zip").size(), 0);
}

void tst_UpdateCheck::untrustedCertificateFails()
{
    m_host->publish(6, releaseZip(6));
    // Has to happen before makeUpdater(), which builds the updater from this configuration. With
    // nothing trusted the TLS handshake fails, and the user sees the same message as for a dropped
    // connection.
    m_host->configuration.trustedCertificates.clear();
    auto updater = m_host->makeUpdater();
    UpdateHostFixture::check(*updater, true);
    QCOMPARE(updater->message().key, UpdateTexts::checkFailed());
    QVERIFY(!updater->release());
}

void tst_UpdateCheck::automaticChecksKeepTheirInterval()
{
    m_host->publish(5, releaseZip(5));
    auto updater = m_host->makeUpdater();
    const QString feed = "/updates/linux/latest.json";

    // The request count tells whether a check really went out. Time comes from the fixture's
    // clock, so six hours pass without waiting.
    UpdateHostFixture::check(*updater, false);
    QCOMPARE(m_host->requestsFor(feed).size(), 1);
    QCOMPARE(updater->lastAutomaticCheck(), m_host->clock.now());
    // Up to date: said in the state, but the sheet stays hidden.
    QVERIFY(!updater->showing());
    QCOMPARE(updater->message().key, UpdateTexts::upToDate());

    // One second short of the 21600 second interval, so no request is sent and the count stays at
    // 1.
    m_host->clock.advance(qint64(21599) * 1000);
    UpdateHostFixture::check(*updater, false);
    QCOMPARE(m_host->requestsFor(feed).size(), 1);

    // A user check neither waits for nor stamps the interval.
    const QDateTime stamped = updater->lastAutomaticCheck();
    UpdateHostFixture::check(*updater, true);
    QCOMPARE(m_host->requestsFor(feed).size(), 2);
    QCOMPARE(updater->lastAutomaticCheck(), stamped);

    // Completes 21600 seconds since the automatic check. The limit is inclusive, and the user
    // check in between hasn't moved it.
    m_host->clock.advance(1000);
    UpdateHostFixture::check(*updater, false);
    QCOMPARE(m_host->requestsFor(feed).size(), 3);
}

void tst_UpdateCheck::deferredBuildStaysUnannounced()
{
    m_host->publish(6, releaseZip(6));
    auto first = m_host->makeUpdater();
    UpdateHostFixture::check(*first, false);
    QVERIFY(first->showing());
    // "稍后" records the build.
    first->dismissSheet();
    QVERIFY(!first->showing());
    SettingsWrites::flush();
    QCOMPARE(QSettings().value(MacAppUpdater::deferredBuildKey()).toLongLong(), 6);

    // A new updater stands for a restarted application: it knows of the deferral only through the
    // settings. The release is still found and installable, but an automatic check doesn't open
    // the sheet.
    auto second = m_host->makeUpdater();
    UpdateHostFixture::check(*second, false);
    QVERIFY(!second->showing());
    QVERIFY(second->canInstall());
    // Asking by hand shows the sheet even for a deferred build.
    UpdateHostFixture::check(*second, true);
    QVERIFY(second->showing());

    // Closing after "当前已是最新版本" records nothing.
    SettingsWrites::remove(MacAppUpdater::deferredBuildKey());
    SettingsWrites::flush();
    // Build 5 isn't newer, so there is nothing to defer. The key was removed just above so that
    // only this dismissal could bring it back.
    m_host->publish(5, releaseZip(5));
    auto third = m_host->makeUpdater();
    UpdateHostFixture::check(*third, true);
    third->dismissSheet();
    SettingsWrites::flush();
    QVERIFY(!QSettings().contains(MacAppUpdater::deferredBuildKey()));
}

void tst_UpdateCheck::automaticFailureWithSheetHiddenSaysNothing()
{
    m_host->host.addFault({.path = "/updates/linux/latest.json", .status = 503});
    auto updater = m_host->makeUpdater();
    UpdateHostFixture::check(*updater, false);
    QVERIFY(!updater->showing());
    QVERIFY(updater->message().isEmpty());
    // The failed attempt is stamped as well, so a failing host is left alone for the interval
    // rather than asked again at once.
    QVERIFY(updater->lastAutomaticCheck().isValid());
}

void tst_UpdateCheck::busyUpdaterStartsNoSecondCheck()
{
    m_host->publish(6, releaseZip(6));
    // Holds back the answer for 300 ms so that the first check is still running when the second
    // one starts.
    m_host->host.addFault(
        {.path = "/updates/linux/latest.json", .kind = LocalFault::Kind::Delay, .delayMs = 300});
    auto updater = m_host->makeUpdater();
    // A QCoro task runs at once up to its first suspension, so the activity is already Checking on
    // the next line. The task is kept to be awaited later.
    QCoro::Task<void> first = updater->checkForUpdates(false);
    QCOMPARE(updater->activity(), MacUpdateActivity::Checking);
    QVERIFY(!updater->showing());
    // A user check while busy only opens the sheet.
    QCoro::waitFor(updater->checkForUpdates(true));
    QVERIFY(updater->showing());
    // Waits for the delayed answer. Only then does the request count prove that the second call
    // sent nothing of its own.
    QCoro::waitFor(std::move(first));
    QCOMPARE(m_host->requestsFor("/updates/linux/latest.json").size(), 1);
    QVERIFY(updater->canInstall());
}

// Runs without a GUI: showing() is plain updater state, so no window is needed to test the sheet.
QTEST_GUILESS_MAIN(tst_UpdateCheck)
#include "tst_UpdateCheck.moc"
