#include "ArchiveUnpacker.h"
#include "ReleaseTree.h"
#include "UpdateHostFixture.h"
#include "UpdateTexts.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// Installation into a temporary release tree, against the local update host over TLS, with the
// relaunch recorded instead of run.
class tst_UpdateInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void goodReleaseSwapsCurrentAndRelaunches();
    void failedRelaunchPointsCurrentBack();
    void downloadThatDiffersFromTheFeedIsRefused_data();
    void downloadThatDiffersFromTheFeedIsRefused();
    void unsafeArchiveIsRefused_data();
    void unsafeArchiveIsRefused();
    void cancelDuringDownloadLeavesNothing();
    void installAgainRightAfterACancel();
    void feedChangedSinceTheCheck();
    void releaseNotNewerThanCurrentInstallsNothing();
    void copyThatDoesNotOwnItsFilesCannotStart();
    void cleanUpKeepsCurrentAndPrevious();

private:
    // Checks as the user, then installs and waits until the updater is idle again.
    void checkAndInstall(MacAppUpdater &updater);

    std::unique_ptr<UpdateHostFixture> m_host;
};

void tst_UpdateInstall::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_UpdateInstall::init()
{
    m_host = std::make_unique<UpdateHostFixture>();
    QSettings().remove(MacAppUpdater::deferredBuildKey());
}

void tst_UpdateInstall::checkAndInstall(MacAppUpdater &updater)
{
    UpdateHostFixture::check(updater, true);
    QVERIFY(updater.canInstall());
    updater.installUpdate();
    QTRY_VERIFY_WITH_TIMEOUT(
        updater.activity() == MacUpdateActivity::Idle || !m_host->relaunches.isEmpty(), 20000);
}

void tst_UpdateInstall::goodReleaseSwapsCurrentAndRelaunches()
{
    m_host->publish(6, releaseZip(6));
    auto updater = m_host->makeUpdater();
    QList<double> progress;
    QList<MacUpdateActivity> activities;
    connect(updater.get(), &MacAppUpdater::changed, this, [&] {
        progress.append(updater->progress());
        if (activities.isEmpty() || activities.last() != updater->activity())
            activities.append(updater->activity());
    });
    checkAndInstall(*updater);

    const QString root = m_host->root.path();
    QCOMPARE(m_host->relaunches, QStringList {root + "/current/bin/kelvra"});
    QVERIFY(m_host->relaunchArguments.isEmpty());
    QCOMPARE(QFile::symLinkTarget(root + "/current"), root + "/releases/6");
    QCOMPARE(QFile::symLinkTarget(root + "/previous"), root + "/releases/5");
    QVERIFY(QFileInfo(root + "/releases/5/bin/kelvra").isExecutable());
    QVERIFY(QFileInfo(root + "/releases/6/bin/kelvra").isExecutable());
    QCOMPARE(
        QDir(root + "/releases").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"5", "6"}));
    // After the check: the installation's phases in their order.
    QCOMPARE(
        activities.mid(activities.size() - 4),
        QList<MacUpdateActivity>({MacUpdateActivity::Checking, MacUpdateActivity::Downloading,
                                  MacUpdateActivity::Extracting, MacUpdateActivity::Installing}));
    QCOMPARE(updater->progress(), 1.0);
    // The feed twice (check and installation), the archive once.
    QCOMPARE(m_host->requestsFor("/updates/linux/latest.json").size(), 2);
    QCOMPARE(m_host->requestsFor("/updates/linux/kelvra-6.zip").size(), 1);
    for (const RecordedRequest &request : m_host->host.requests()) {
        QVERIFY(!request.headers.contains("authorization"));
        QVERIFY(!request.headers.contains("cookie"));
    }
}

void tst_UpdateInstall::failedRelaunchPointsCurrentBack()
{
    m_host->publish(6, releaseZip(6));
    m_host->relaunchSucceeds = false;
    const QStringList before = m_host->snapshot();
    auto updater = m_host->makeUpdater();
    checkAndInstall(*updater);
    QCOMPARE(updater->message().key, UpdateTexts::installFailed());
    QCOMPARE(updater->message().arguments, QStringList {UpdateTexts::relaunchFailed()});
    QCOMPARE(m_host->snapshot(), before);
}

void tst_UpdateInstall::downloadThatDiffersFromTheFeedIsRefused_data()
{
    QTest::addColumn<QString>("difference");
    QTest::newRow("digest") << "digest";
    QTest::newRow("size declared larger") << "larger";
    QTest::newRow("more bytes than declared") << "smaller";
}

void tst_UpdateInstall::downloadThatDiffersFromTheFeedIsRefused()
{
    QFETCH(QString, difference);
    const QByteArray archive = releaseZip(6);
    m_host->publish(6, archive);
    QJsonObject record = m_host->release(6, archive, "kelvra-6.zip");
    if (difference == "digest")
        record.insert("sha256", QString(64, QLatin1Char('0')));
    else
        record.insert("bytes", archive.size() + (difference == "larger" ? 1 : -1));
    m_host->publishFeed(record);

    const QStringList before = m_host->snapshot();
    auto updater = m_host->makeUpdater();
    checkAndInstall(*updater);
    QCOMPARE(updater->message().key, UpdateTexts::installFailed());
    QCOMPARE(updater->message().arguments, QStringList {UpdateTexts::downloadMismatch()});
    QVERIFY(m_host->relaunches.isEmpty());
    QCOMPARE(m_host->snapshot(), before);
    QVERIFY(updater->canInstall());
}

void tst_UpdateInstall::unsafeArchiveIsRefused_data()
{
    QTest::addColumn<QList<ZipEntry>>("entries");
    const ZipEntry program {"bin/kelvra", "#!/bin/sh\n", 0755};
    QTest::newRow("parent path") << QList<ZipEntry> {program, {"../x", "escape"}};
    QTest::newRow("parent inside") << QList<ZipEntry> {program, {"bin/../../x", "escape"}};
    QTest::newRow("absolute path") << QList<ZipEntry> {program, {"/tmp/kelvra-x", "escape"}};
    QTest::newRow("symbolic link")
        << QList<ZipEntry> {program, {"share", {}, 0777, ZipEntry::Kind::Symlink, "/etc"}};
    QTest::newRow("setuid") << QList<ZipEntry> {{"bin/kelvra", "#!/bin/sh\n", 04755}};
    QTest::newRow("program missing") << QList<ZipEntry> {{"bin/other", "#!/bin/sh\n", 0755}};
    QTest::newRow("program not executable") << QList<ZipEntry> {{"bin/kelvra", "x", 0644}};
    QTest::newRow("program a folder")
        << QList<ZipEntry> {{"bin/kelvra/", {}, 0755, ZipEntry::Kind::Directory}};
    QTest::newRow("entry twice") << QList<ZipEntry> {program, program};
}

void tst_UpdateInstall::unsafeArchiveIsRefused()
{
    QFETCH(QList<ZipEntry>, entries);
    m_host->publish(6, makeZip(entries));
    const QStringList before = m_host->snapshot();
    auto updater = m_host->makeUpdater();
    checkAndInstall(*updater);
    QCOMPARE(updater->message().key, UpdateTexts::installFailed());
    QCOMPARE(updater->message().arguments, QStringList {UpdateTexts::archiveRefused()});
    QVERIFY(m_host->relaunches.isEmpty());
    QCOMPARE(m_host->snapshot(), before);
    QVERIFY(!QFileInfo::exists("/tmp/kelvra-x"));
}

void tst_UpdateInstall::cancelDuringDownloadLeavesNothing()
{
    m_host->publish(6, releaseZip(6));
    m_host->host.addFault(
        {.path = "/updates/linux/kelvra-6.zip", .kind = LocalFault::Kind::Delay, .delayMs = 400});
    const QStringList before = m_host->snapshot();
    auto updater = m_host->makeUpdater();
    UpdateHostFixture::check(*updater, true);
    int cancels = 0;
    updater->installUpdate();
    QTRY_COMPARE(updater->activity(), MacUpdateActivity::Downloading);
    QVERIFY(updater->hasCancellation());
    // The sheet cannot be closed while it runs.
    updater->dismissSheet();
    QVERIFY(updater->showing());

    connect(updater.get(), &MacAppUpdater::changed, this, [&] { ++cancels; });
    updater->cancelUpdate();
    updater->cancelUpdate();
    QCOMPARE(updater->message().key, UpdateTexts::installCancelled());
    QCOMPARE(updater->activity(), MacUpdateActivity::Idle);
    QVERIFY(!updater->hasCancellation());
    const int changes = cancels;
    QSignalSpy over(&m_host->host, &LocalService::delayOver);
    QVERIFY(over.wait(3000));
    QTest::qWait(100);
    QCOMPARE(cancels, changes);
    QCOMPARE(updater->message().key, UpdateTexts::installCancelled());
    QVERIFY(m_host->relaunches.isEmpty());
    QCOMPARE(m_host->snapshot(), before);
}

void tst_UpdateInstall::installAgainRightAfterACancel()
{
    m_host->publish(6, releaseZip(6));
    auto updater = m_host->makeUpdater();
    UpdateHostFixture::check(*updater, true);
    m_host->host.addFault({.path = "/updates/linux/latest.json", .kind = LocalFault::Kind::Hold});
    updater->installUpdate();
    QTRY_COMPARE(m_host->requestsFor("/updates/linux/latest.json").size(), 2);
    updater->cancelUpdate();
    // Before the cancelled run has wound down, the next request runs on its own.
    updater->installUpdate();
    QCOMPARE(updater->activity(), MacUpdateActivity::Checking);
    QTRY_VERIFY_WITH_TIMEOUT(!m_host->relaunches.isEmpty(), 20000);
    QCOMPARE(QFile::symLinkTarget(m_host->root.filePath("current")),
             m_host->root.filePath("releases/6"));
    QCOMPARE(m_host->requestsFor("/updates/linux/kelvra-6.zip").size(), 1);
    m_host->host.releaseHeld();
}

void tst_UpdateInstall::feedChangedSinceTheCheck()
{
    m_host->publish(6, releaseZip(6));
    auto updater = m_host->makeUpdater();
    UpdateHostFixture::check(*updater, true);
    m_host->publish(7, releaseZip(7));
    const QStringList before = m_host->snapshot();
    updater->installUpdate();
    QTRY_COMPARE(updater->activity(), MacUpdateActivity::Idle);
    QCOMPARE(updater->message().key, UpdateTexts::releaseChanged());
    QVERIFY(!updater->release());
    QCOMPARE(m_host->requestsFor("/updates/linux/kelvra-7.zip").size(), 0);
    QCOMPARE(m_host->snapshot(), before);
}

void tst_UpdateInstall::releaseNotNewerThanCurrentInstallsNothing()
{
    // Build 6 is installed already and waits for a restart; the feed offers 6 again.
    m_host->publish(6, releaseZip(6));
    UpdateHostFixture::writeFile(m_host->root.filePath("releases/6/bin/kelvra"), "#!/bin/sh\n",
                                 0755);
    QFile::remove(m_host->root.filePath("current"));
    QFile::link("releases/6", m_host->root.filePath("current"));
    m_host->configuration.executablePath = m_host->root.filePath("releases/6/bin/kelvra");
    QCoreApplication::instance()->setProperty("buildNumber", QStringLiteral("5"));
    const QStringList before = m_host->snapshot();

    auto updater = m_host->makeUpdater();
    UpdateHostFixture::check(*updater, true);
    QVERIFY(updater->canInstall());
    updater->installUpdate();
    QTRY_COMPARE(updater->activity(), MacUpdateActivity::Idle);
    QCOMPARE(updater->message().key, UpdateTexts::nothingToInstall());
    QCOMPARE(m_host->requestsFor("/updates/linux/kelvra-6.zip").size(), 0);
    QCOMPARE(m_host->snapshot(), before);

    // An equal build is never offered for installation at all.
    m_host->publish(5, releaseZip(5));
    UpdateHostFixture::check(*updater, true);
    updater->installUpdate();
    QCOMPARE(updater->activity(), MacUpdateActivity::Idle);
    QCOMPARE(updater->message().key, UpdateTexts::upToDate());
}

void tst_UpdateInstall::copyThatDoesNotOwnItsFilesCannotStart()
{
    m_host->publish(6, releaseZip(6));
    // A program outside any release tree, as a development build in its build folder.
    QTemporaryDir elsewhere;
    UpdateHostFixture::writeFile(elsewhere.filePath("bin/kelvra"), "#!/bin/sh\n", 0755);
    m_host->configuration.executablePath = elsewhere.filePath("bin/kelvra");
    auto updater = m_host->makeUpdater();
    UpdateHostFixture::check(*updater, true);
    QVERIFY(updater->canInstall());
    updater->installUpdate();
    QCOMPARE(updater->activity(), MacUpdateActivity::Idle);
    QCOMPARE(updater->message().key, UpdateTexts::cannotUpdateThisCopy());
    QVERIFY(updater->showing());
    QCOMPARE(m_host->requestsFor("/updates/linux/latest.json").size(), 1);

    // Nor does a tree whose current link names another release than the running one.
    QFile::remove(m_host->root.filePath("current"));
    QFile::link("releases/4", m_host->root.filePath("current"));
    QVERIFY(!ReleaseTree::find(m_host->root.filePath("releases/5/bin/kelvra")));
}

void tst_UpdateInstall::cleanUpKeepsCurrentAndPrevious()
{
    const QString root = m_host->root.path();
    for (const char *left : {"releases/3/bin/kelvra", "releases/4/bin/kelvra",
                             "releases/7.partial/bin/kelvra", "releases/.download-abc123.zip"})
        UpdateHostFixture::writeFile(root + "/" + left, "x");
    QFile::link("releases/4", root + "/previous");
    const auto tree = ReleaseTree::find(root + "/releases/5/bin/kelvra");
    QVERIFY(tree);
    tree->cleanUp();
    QCOMPARE(
        QDir(root + "/releases").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"4", "5"}));
}

QTEST_GUILESS_MAIN(tst_UpdateInstall)
#include "tst_UpdateInstall.moc"
