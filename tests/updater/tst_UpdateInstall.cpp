/*
 * Publishes small releases on a local update host, lets a real updater check for and install them
 * into a temporary release tree, and compares the tree, the message and the recorded requests with
 * what is expected. A test sets up the host and its configuration first, then makes the updater,
 * checks, and installs; checkAndInstall covers the last two steps where nothing has to happen in
 * between. Snapshots of the tree taken before and after show that a refused, cancelled or failed
 * installation left no trace. Further tests plant links, pipes and folders in the tree, beforehand
 * or in mid-installation, and use a marker folder outside it to show that no link was followed.
 * The clean-up of old releases is tested directly on ReleaseTree, without an updater.
 */
#include "ArchiveUnpacker.h"
#include "SettingsWrites.h"
#include "ReleaseTree.h"
#include "UpdateHostFixture.h"
#include "UpdateTexts.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>

#include <sys/stat.h>

// An entry a test puts into the release tree where the updater does not expect one: a link (to
// the folder outside the tree when its target is empty), a named pipe, or a plain folder.
struct Planted
{
    QString path; // relative to the tree's root
    enum class Kind { Link, Pipe, Folder } kind = Kind::Link;
    QString target {};
};

namespace {

// A folder outside the release tree with one file in it, which nothing may remove or change.
class OutsideFolder
{
public:
    OutsideFolder() { UpdateHostFixture::writeFile(m_dir.filePath("marker"), "keep\n"); }

    QString path() const { return m_dir.path(); }
    // The folder holds its marker, as written, and nothing else.
    bool untouched() const
    {
        // The Hidden and System filters make the listing include dot files, pipes and dangling
        // links too, so a stray entry of such a kind also counts as a change.
        QFile marker(m_dir.filePath("marker"));
        return QDir(m_dir.path())
                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            == QStringList {"marker"}
        && marker.open(QIODevice::ReadOnly) && marker.readAll() == "keep\n";
    }

private:
    QTemporaryDir m_dir;
};

// Creates the entries in list order. A failing QVERIFY or QCOMPARE returns from this function
// alone, so a caller has to look at QTest::currentTestFailed() before it goes on. For links and
// pipes the name must still be free, since neither call replaces an existing entry.
void plant(const QString &root, const OutsideFolder &outside, const QList<Planted> &entries)
{
    for (const Planted &entry : entries) {
        const QString path = root + "/" + entry.path;
        // Missing parents become plain folders: for `releases/6/share`, `releases/6` is a real
        // folder and just `share` is the link.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        switch (entry.kind) {
        case Planted::Kind::Link:
            // A given target is stored as written, and a relative one resolves from the folder the
            // link lies in. `previous` with the target `releases/4` therefore leads to
            // `releases/4` under the tree's root.
            QVERIFY(QFile::link(entry.target.isEmpty() ? outside.path() : entry.target, path));
            break;
        case Planted::Kind::Pipe:
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
            break;
        case Planted::Kind::Folder:
            QVERIFY(QDir().mkpath(path));
            break;
        }
    }
}

} // namespace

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
    void installRefusesWhatLeavesThePlainTree_data();
    void installRefusesWhatLeavesThePlainTree();
    void cleanUpLeavesWhatLeavesThePlainTree_data();
    void cleanUpLeavesWhatLeavesThePlainTree();
    void linkPlantedWhileInstallingIsNeverFollowed_data();
    void linkPlantedWhileInstallingIsNeverFollowed();

private:
    // Checks as the user, then installs and waits until the updater is idle again.
    void checkAndInstall(MacAppUpdater &updater);

    // Replaced by init() before each test function and each data row, so faults, configuration and
    // tree changes of one row do not reach the next.
    std::unique_ptr<UpdateHostFixture> m_host;
};

void tst_UpdateInstall::initTestCase()
{
    // Has to come before the first fixture: from here on QStandardPaths answers with test
    // locations instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_UpdateInstall::init()
{
    m_host = std::make_unique<UpdateHostFixture>();
    // A deferred build is kept in the settings, not in the fixture, so a fresh fixture alone would
    // not clear what an earlier test stored.
    SettingsWrites::remove(MacAppUpdater::deferredBuildKey());
    SettingsWrites::flush();
}

// Works because installUpdate() has left Idle by the time it returns; otherwise the wait would end
// before anything ran. A failing check in here returns to the test, which then carries on with its
// own comparisons.
void tst_UpdateInstall::checkAndInstall(MacAppUpdater &updater)
{
    UpdateHostFixture::check(updater, true);
    QVERIFY(updater.canInstall());
    updater.installUpdate();
    // Two ways to be done: a refused or failed run goes back to Idle, while a successful one stays
    // in Installing after asking for the relaunch, so there the recorded relaunch ends the wait.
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
        // The signal also comes for progress within a phase. Recording an activity just when it
        // differs from the last one turns the signals into a list of phases.
        if (activities.isEmpty() || activities.last() != updater->activity())
            activities.append(updater->activity());
    });
    checkAndInstall(*updater);

    const QString root = m_host->root.path();
    // The program is started through the `current` link, not through `releases/6`, so the path
    // stays the same from release to release.
    QCOMPARE(m_host->relaunches, QStringList {root + "/current/bin/kelvra"});
    QVERIFY(m_host->relaunchArguments.isEmpty());
    // symLinkTarget() gives an absolute path even for a relative link, hence the comparison with
    // the full path.
    QCOMPARE(QFile::symLinkTarget(root + "/current"), root + "/releases/6");
    QCOMPARE(QFile::symLinkTarget(root + "/previous"), root + "/releases/5");
    QVERIFY(QFileInfo(root + "/releases/5/bin/kelvra").isExecutable());
    QVERIFY(QFileInfo(root + "/releases/6/bin/kelvra").isExecutable());
    // An exact listing, hidden names included: a left `6.partial` or `.download-…` file would fail
    // it as much as a missing release.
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
    // Requests for updates carry nothing that identifies the user, neither for the feed nor for
    // the archive.
    for (const RecordedRequest &request : m_host->host.requests()) {
        QVERIFY(!request.headers.contains("authorization"));
        QVERIFY(!request.headers.contains("cookie"));
    }
}

// By the time the relaunch is tried the new release is already in place, so this failure has the
// most to undo: `current` has to name release 5 again, and release 6 and the new `previous` have
// to go.
void tst_UpdateInstall::failedRelaunchPointsCurrentBack()
{
    m_host->publish(6, releaseZip(6));
    m_host->relaunchSucceeds = false;
    // Taken before the updater exists, so that anything left by the check would show up as well as
    // leftovers of the installation.
    const QStringList before = m_host->snapshot();
    auto updater = m_host->makeUpdater();
    checkAndInstall(*updater);
    QCOMPARE(updater->message().key, UpdateTexts::installFailed());
    // The key says that the installation failed, the single argument says why. Tests compare both,
    // as many failures share the key.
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
    // The archive on the host stays intact and just one field of its feed record is altered. For
    // an archive of 1000 bytes, `larger` declares 1001, so the download ends one byte short, and
    // `smaller` declares 999, so one byte too many arrives.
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
    // A mismatch does not use up the offer: the release stays known and the user can try again.
    QVERIFY(updater->canInstall());
}

void tst_UpdateInstall::unsafeArchiveIsRefused_data()
{
    QTest::addColumn<QList<ZipEntry>>("entries");
    // A valid program goes along with most of the bad entries, so that those rows cannot be
    // refused merely because the program is missing.
    const ZipEntry program {"bin/kelvra", "#!/bin/sh\n", 0755};
    QTest::newRow("parent path") << QList<ZipEntry> {program, {"../x", "escape"}};
    // Begins inside the folder but leaves it: one step down into `bin`, two up, which ends at
    // `../x`. Looking at the first path component alone would not catch it.
    QTest::newRow("parent inside") << QList<ZipEntry> {program, {"bin/../../x", "escape"}};
    QTest::newRow("absolute path") << QList<ZipEntry> {program, {"/tmp/kelvra-x", "escape"}};
    QTest::newRow("symbolic link")
        << QList<ZipEntry> {program, {"share", {}, 0777, ZipEntry::Kind::Symlink, "/etc"}};
    // 04755 is the usual 0755 plus the setuid bit 04000, so the program is executable and the
    // extra bit is all that is wrong with it.
    QTest::newRow("setuid") << QList<ZipEntry> {{"bin/kelvra", "#!/bin/sh\n", 04755}};
    QTest::newRow("program missing") << QList<ZipEntry> {{"bin/other", "#!/bin/sh\n", 0755}};
    QTest::newRow("program not executable") << QList<ZipEntry> {{"bin/kelvra", "x", 0644}};
    QTest::newRow("program a folder")
        << QList<ZipEntry> {{"bin/kelvra/", {}, 0755, ZipEntry::Kind::Directory}};
    // Both entries are identical; the repeated name is enough for a refusal, whatever the
    // contents.
    QTest::newRow("entry twice") << QList<ZipEntry> {program, program};
}

void tst_UpdateInstall::unsafeArchiveIsRefused()
{
    QFETCH(QList<ZipEntry>, entries);
    // The feed describes this very archive, so the download passes its checks and the refusal
    // comes from the unpacking: archiveRefused, not downloadMismatch.
    m_host->publish(6, makeZip(entries));
    const QStringList before = m_host->snapshot();
    auto updater = m_host->makeUpdater();
    checkAndInstall(*updater);
    QCOMPARE(updater->message().key, UpdateTexts::installFailed());
    QCOMPARE(updater->message().arguments, QStringList {UpdateTexts::archiveRefused()});
    QVERIFY(m_host->relaunches.isEmpty());
    QCOMPARE(m_host->snapshot(), before);
    // The absolute path of one row lies outside the tree, where the snapshot cannot show it.
    QVERIFY(!QFileInfo::exists("/tmp/kelvra-x"));
}

void tst_UpdateInstall::cancelDuringDownloadLeavesNothing()
{
    m_host->publish(6, releaseZip(6));
    // Holds the archive back for 400 ms, which gives the test time to see the Downloading state
    // and cancel within it.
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

    // Connected this late so that the phases before the cancellation are not counted.
    connect(updater.get(), &MacAppUpdater::changed, this, [&] { ++cancels; });
    updater->cancelUpdate();
    // The second call finds nothing left to cancel and must do no harm. The state is compared
    // without waiting, so cancelling has to take effect before the call returns.
    updater->cancelUpdate();
    QCOMPARE(updater->message().key, UpdateTexts::installCancelled());
    QCOMPARE(updater->activity(), MacUpdateActivity::Idle);
    QVERIFY(!updater->hasCancellation());
    const int changes = cancels;
    QSignalSpy over(&m_host->host, &LocalService::delayOver);
    QVERIFY(over.wait(3000));
    // The late answer went out as the delay ended; the round trip lets whatever reaches the client
    // of it arrive.
    QVERIFY(m_host->host.roundTrip());
    // No further change was signalled after the cancellation, so the late answer did not wake the
    // cancelled run.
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
    // Added after the check, so that it catches the feed request of the installation, which is the
    // second one on record.
    m_host->host.addFault({.path = "/updates/linux/latest.json", .kind = LocalFault::Kind::Hold});
    updater->installUpdate();
    QTRY_COMPARE(m_host->requestsFor("/updates/linux/latest.json").size(), 2);
    updater->cancelUpdate();
    // Before the cancelled run has wound down, the next request runs on its own.
    updater->installUpdate();
    QCOMPARE(updater->activity(), MacUpdateActivity::Checking);
    // The first run's feed answer is still held at this point, so the second run has to get an
    // answer of its own to reach the relaunch.
    QTRY_VERIFY_WITH_TIMEOUT(!m_host->relaunches.isEmpty(), 20000);
    QCOMPARE(QFile::symLinkTarget(m_host->root.filePath("current")),
             m_host->root.filePath("releases/6"));
    // One download for two runs: the cancelled one never went on to the archive.
    QCOMPARE(m_host->requestsFor("/updates/linux/kelvra-6.zip").size(), 1);
    m_host->host.releaseHeld();
}

void tst_UpdateInstall::feedChangedSinceTheCheck()
{
    m_host->publish(6, releaseZip(6));
    auto updater = m_host->makeUpdater();
    UpdateHostFixture::check(*updater, true);
    // The user agreed to build 6, but the feed names 7 by the time the installation reads it
    // again. Installing something other than what was shown is refused, and the known release is
    // dropped, so a new check is needed.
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
    // The program's path has to lie in the release that `current` names, or the tree would not be
    // recognised and the test would end in a different message.
    m_host->configuration.executablePath = m_host->root.filePath("releases/6/bin/kelvra");
    // The check compares with the running build, so 6 is newer than 5 and gets offered. The
    // installation compares with the release `current` names, where 6 is not newer than 6, and
    // stops before the download.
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
    // Here 5 meets the running build 5. The later installUpdate() starts nothing, which is why the
    // activity is compared without waiting and the message of the check still stands.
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
    // Refused within the call itself, with no wait. The feed count of 1 below belongs to the
    // check, so the installation sent no request at all.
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
    // Of the releases, 5 stays because `current` names it and 4 because `previous` does. Release
    // 3, the unpacking folder and the download are named by neither and go.
    QFile::link("releases/4", root + "/previous");
    const auto tree = ReleaseTree::find(root + "/releases/5/bin/kelvra");
    QVERIFY(tree);
    tree->cleanUp();
    QCOMPARE(
        QDir(root + "/releases").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList({"4", "5"}));
}

void tst_UpdateInstall::installRefusesWhatLeavesThePlainTree_data()
{
    QTest::addColumn<QList<Planted>>("planted");
    using Kind = Planted::Kind;
    // With a path alone, an entry is a link to the outside folder. Build 6 is the one being
    // installed, so these names are the ones the installation itself would use or clear away.
    QTest::newRow("link at the new release") << QList<Planted> {{"releases/6"}};
    QTest::newRow("link at its unpacking folder") << QList<Planted> {{"releases/6.partial"}};
    QTest::newRow("link at previous") << QList<Planted> {{"previous"}};
    QTest::newRow("previous names a linked release")
        << QList<Planted> {{"releases/4"}, {"previous", Kind::Link, "releases/4"}};
    QTest::newRow("previous a folder") << QList<Planted> {{"previous", Kind::Folder}};
    QTest::newRow("link inside a left release") << QList<Planted> {{"releases/6/share"}};
    QTest::newRow("link deep inside a left unpacking folder")
        << QList<Planted> {{"releases/6.partial/share/kelvra/notes"}};
    // The pipe takes the place of the program file, and opening a pipe for reading can block until
    // a writer appears.
    QTest::newRow("pipe inside a left release")
        << QList<Planted> {{"releases/6/bin/kelvra", Kind::Pipe}};
    QTest::newRow("pipe at the unpacking folder")
        << QList<Planted> {{"releases/6.partial", Kind::Pipe}};
}

// Nothing is downloaded into, unpacked over, removed through or renamed onto an entry that is not
// a plain folder or file of the tree: the installation fails as for a tree it cannot write, and
// leaves the tree and what lies outside it as they were.
void tst_UpdateInstall::installRefusesWhatLeavesThePlainTree()
{
    QFETCH(QList<Planted>, planted);
    OutsideFolder outside;
    m_host->publish(6, releaseZip(6));
    plant(m_host->root.path(), outside, planted);
    if (QTest::currentTestFailed())
        return;
    // Taken after planting, so the planted entries belong to the state that has to survive.
    const QStringList before = m_host->snapshot();

    auto updater = m_host->makeUpdater();
    checkAndInstall(*updater);
    QCOMPARE(updater->message().key, UpdateTexts::installFailed());
    QCOMPARE(updater->message().arguments, QStringList {UpdateTexts::installTreeUnwritable()});
    QVERIFY(m_host->relaunches.isEmpty());
    QVERIFY(outside.untouched());
    QCOMPARE(m_host->snapshot(), before);
    QCOMPARE(QFile::symLinkTarget(m_host->root.filePath("current")),
             m_host->root.filePath("releases/5"));
}

void tst_UpdateInstall::cleanUpLeavesWhatLeavesThePlainTree_data()
{
    QTest::addColumn<QList<Planted>>("planted");
    // What releases/ holds after the clean-up, besides the current release 5.
    QTest::addColumn<QStringList>("kept");
    using Kind = Planted::Kind;
    QTest::newRow("link as an old release") << QList<Planted> {{"releases/3"}} << QStringList {"3"};
    QTest::newRow("link as an unpacking folder")
        << QList<Planted> {{"releases/7.partial"}} << QStringList {"7.partial"};
    QTest::newRow("link as a download") << QList<Planted> {{"releases/.download-abc123.zip"}}
                                        << QStringList {".download-abc123.zip"};
    // The link sits beside the plain `bin/kelvra` that the test writes into release 3. The whole
    // folder is kept, not just the link.
    QTest::newRow("link inside an old release")
        << QList<Planted> {{"releases/3/share"}} << QStringList {"3"};
    QTest::newRow("link deep inside an unpacking folder")
        << QList<Planted> {{"releases/7.partial/share/kelvra/notes"}} << QStringList {"7.partial"};
    QTest::newRow("pipe inside an old release")
        << QList<Planted> {{"releases/3/fifo", Kind::Pipe}} << QStringList {"3"};
    QTest::newRow("previous names a linked release")
        << QList<Planted> {{"releases/4"}, {"previous", Kind::Link, "releases/4"}}
        << QStringList {"4"};
    // Nothing in releases/ is planted here, so the plain leftovers all go and 5 alone remains.
    QTest::newRow("link at previous") << QList<Planted> {{"previous"}} << QStringList {};
}

// The clean-up removes plain leftovers only: an entry that is not a plain folder or file, and a
// folder holding one anywhere, are left whole, and nothing outside the tree is touched.
void tst_UpdateInstall::cleanUpLeavesWhatLeavesThePlainTree()
{
    QFETCH(QList<Planted>, planted);
    QFETCH(QStringList, kept);
    OutsideFolder outside;
    const QString root = m_host->root.path();
    // Plain leftovers beside and inside what is planted.
    for (const char *left : {"releases/2/bin/kelvra", "releases/3/bin/kelvra",
                             "releases/7.partial/bin/kelvra", "releases/.download-old.zip"})
        UpdateHostFixture::writeFile(root + "/" + left, "x");
    // Must run before plant(), which needs the name free. For `releases/3` this removes the plain
    // folder; for `releases/3/share` there is nothing to remove, and `releases/3/bin/kelvra` stays
    // beside the link.
    for (const Planted &entry : planted) {
        // A link or pipe takes the place of the plain leftover of its name.
        if (entry.kind != Planted::Kind::Folder)
            QDir(root + "/" + entry.path).removeRecursively();
    }
    plant(root, outside, planted);
    if (QTest::currentTestFailed())
        return;
    // The snapshot's lines for what stays, and for `previous`, which the clean-up only reads.
    const auto keptLines = [&] {
        QStringList lines;
        for (const QString &line : m_host->snapshot()) {
            // A snapshot line starts with the path, up to the first space. The slash added for the
            // prefix match keeps the name `3` from also taking in something like `/releases/30`.
            const QString path = line.section(' ', 0, 0);
            if (path == "/previous"
                || std::any_of(kept.begin(), kept.end(), [&](const QString &name) {
                       return path == "/releases/" + name
                           || path.startsWith("/releases/" + name + "/");
                   }))
                lines.append(line);
        }
        return lines;
    };
    const QStringList before = keptLines();

    const auto tree = ReleaseTree::find(root + "/releases/5/bin/kelvra");
    QVERIFY(tree);
    tree->cleanUp();
    // Sorted to match the listing by name: `7.partial` and `5` become `5`, `7.partial`, while a
    // `.download-…` name comes before the digits.
    QStringList expected = kept + QStringList {"5"};
    expected.sort();
    QCOMPARE(QDir(root + "/releases")
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name),
             expected);
    QCOMPARE(keptLines(), before);
    QVERIFY(outside.untouched());
    QCOMPARE(QFile::symLinkTarget(root + "/current"), root + "/releases/5");
}

// A link found after the download stops the installation with the tree as the reason. One found
// while a failed start is being undone leaves the failed start as the reason, though the new
// release cannot be removed then.
void tst_UpdateInstall::linkPlantedWhileInstallingIsNeverFollowed_data()
{
    QTest::addColumn<bool>("whileDownloading"); // else when the new release fails to start
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<QString>("failure");
    QTest::newRow("new release, while downloading")
        << true << Planted {"releases/6"} << UpdateTexts::installTreeUnwritable();
    QTest::newRow("unpacking folder, while downloading")
        << true << Planted {"releases/6.partial"} << UpdateTexts::installTreeUnwritable();
    QTest::newRow("inside a left release, while downloading")
        << true << Planted {"releases/6/share"} << UpdateTexts::installTreeUnwritable();
    QTest::newRow("new release, before it is taken back")
        << false << Planted {"releases/6"} << UpdateTexts::relaunchFailed();
    QTest::newRow("inside the new release, before it is taken back")
        << false << Planted {"releases/6/share/kelvra/notes"} << UpdateTexts::relaunchFailed();
}

// The tree looked fine when the installation began; a link that appears later is still never
// removed through, unpacked into or renamed onto.
void tst_UpdateInstall::linkPlantedWhileInstallingIsNeverFollowed()
{
    QFETCH(bool, whileDownloading);
    QFETCH(Planted, planted);
    QFETCH(QString, failure);
    OutsideFolder outside;
    const QString root = m_host->root.path();
    // Lies in the tree's root rather than in releases/, so what is moved here does not appear in
    // the final listing.
    const QString aside = root + "/aside";
    // Puts the link in place of whatever is there (moved aside, never into the outside folder).
    const auto plantNow = [&] {
        const QString path = root + "/" + planted.path;
        // exists() follows links and is false for a dangling one, so isSymLink() is needed to
        // notice that the name is taken.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            QVERIFY(QDir().rename(path, aside));
        plant(root, outside, {planted});
    };
    m_host->publish(6, releaseZip(6));
    if (whileDownloading) {
        m_host->host.addFault({.path = "/updates/linux/kelvra-6.zip",
                               .kind = LocalFault::Kind::Delay,
                               .delayMs = 400});
    } else {
        // Called once the new release is in place. It plants the link and then reports a failed
        // start, so the updater meets the link while taking the release back.
        m_host->configuration.relaunch = [&](const QString &, const QStringList &) {
            plantNow();
            return false;
        };
    }

    // The steps of checkAndInstall are written out because the link has to be planted between the
    // start of the installation and its end. The updater is declared after the locals the callback
    // refers to, so it is destroyed before them.
    auto updater = m_host->makeUpdater();
    UpdateHostFixture::check(*updater, true);
    QVERIFY(updater->canInstall());
    updater->installUpdate();
    if (whileDownloading) {
        QTRY_COMPARE(updater->activity(), MacUpdateActivity::Downloading);
        plantNow();
    }
    QTRY_COMPARE_WITH_TIMEOUT(updater->activity(), MacUpdateActivity::Idle, 20000);
    QCOMPARE(updater->message().key, UpdateTexts::installFailed());
    QCOMPARE(updater->message().arguments, QStringList {failure});
    QVERIFY(outside.untouched());
    QCOMPARE(QFile::symLinkTarget(root + "/current"), root + "/releases/5");
    // The link itself must survive too: it was neither removed nor replaced by a rename.
    QVERIFY(QFileInfo(root + "/" + planted.path).isSymLink());
    // Beside the current release only what was planted stays: no download, no unpacking folder.
    QCOMPARE(QDir(root + "/releases")
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDir::Name),
             QStringList({"5", planted.path.section('/', 1, 1)}));
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(tst_UpdateInstall)
#include "tst_UpdateInstall.moc"
