#include "AwaitOutcome.h"
#include "CountingWriter.h"
#include "HandleNotices.h"
#include "NoticeBoard.h"
#include "NoticeFixtures.h"
#include "NoticeSettingsFile.h"
#include "NoticeSettingsKeys.h"

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QtTest>

namespace {

const QDateTime now = shanghai(2026, 12, 16, 10, 0);

// A dispatched task of u1, due far ahead: one fresh notice.
TodayTask freshTask(const QString &recordId)
{
    TodayTask task = ownTask(recordId);
    task.setDispatchedAt(now.addDays(-1));
    task.dueDate() = now.addDays(30);
    return task;
}

QVariantMap storedDates(const QString &accountKey)
{
    return NoticeSettingsFile::value(NoticeSettingsKeys::noticeDates(accountKey)).toMap();
}

} // namespace

class tst_NoticeBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void firstSeenDates();
    void clearedNoticesAreReadOncePerAccount();
    void noticeListDropsClearedAndStampsFirstSeen();
    void accountKeysAreEncodedInSettingsKeys_data();
    void accountKeysAreEncodedInSettingsKeys();
    void handleNoticesFollowStoreChanges();
    void handleNoticesReadOnlyTheProjectsNamesAndProducers_data();
    void handleNoticesReadOnlyTheProjectsNamesAndProducers();
    void manyNewNoticesAreStoredInOneWrite();
    void noticeListIsDerivedOncePerChangeOfItsInputs_data();
    void noticeListIsDerivedOncePerChangeOfItsInputs();
    void accountSwitchWritesTheOldMemoryAndReadsTheNew();
    void preparedListsAreThoseAReadBuilds_data();
    void preparedListsAreThoseAReadBuilds();
    void accountKeysAreFirstReadBesideTheGuiThread();
    void oneWaitsForThePreparationUnderWay();
};

void tst_NoticeBoard::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("kelvra"));
    // Suites of one executable run side by side under several zones: one settings file each.
    QCoreApplication::setApplicationName(
        QStringLiteral("notice-board-test-%1").arg(QCoreApplication::applicationPid()));
}

void tst_NoticeBoard::cleanupTestCase()
{
    QFile::remove(QSettings().fileName());
    QFile::remove(NoticeSettingsFile::fileName());
}

void tst_NoticeBoard::init()
{
    QSettings().clear();
    QSettings(NoticeSettingsFile::fileName(), QSettings::IniFormat).clear();
}

void tst_NoticeBoard::firstSeenDates()
{
    FixedClock clock(now);
    QSettings settings;
    settings.setValue(NoticeSettingsKeys::noticeDates(QStringLiteral("u1")),
                      QVariantMap {{QStringLiteral("rec1:临期"), 1700000000000.0},
                                   {QStringLiteral("rec2:临期"), 0.0}});
    NoticeBoard board(clock);

    // A stored time in milliseconds comes back as the same instant.
    QCOMPARE(board.firstSeenDate(QStringLiteral("rec1:临期"), QStringLiteral("u1")),
             QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
    // A time of 0 counts as absent: now is recorded and the dictionary rewritten after the frame.
    QCOMPARE(board.firstSeenDate(QStringLiteral("rec2:临期"), QStringLiteral("u1")), now);
    QCoreApplication::processEvents();
    board.memory().waitForWrites();
    QCOMPARE(storedDates(QStringLiteral("u1")).value(QStringLiteral("rec2:临期")).toDouble(),
             double(now.toMSecsSinceEpoch()));
    QCOMPARE(storedDates(QStringLiteral("u1")).size(), 2);

    // Another account keeps its own date for the same notice; a later lookup is remembered.
    clock.advance(60000);
    QCOMPARE(board.firstSeenDate(QStringLiteral("rec2:临期"), QStringLiteral("u2")),
             now.addSecs(60));
    clock.advance(60000);
    QCOMPARE(board.firstSeenDate(QStringLiteral("rec2:临期"), QStringLiteral("u1")), now);
    QCOMPARE(NoticeBoard(clock).firstSeenDate(QStringLiteral("rec2:临期"), QStringLiteral("u2")),
             now.addSecs(60));

    // A dictionary holding anything but numbers counts as empty and is replaced.
    settings.setValue(NoticeSettingsKeys::noticeDates(QStringLiteral("u3")),
                      QVariantMap {{QStringLiteral("a"), QStringLiteral("soon")}});
    NoticeBoard fresh(clock);
    QCOMPARE(fresh.firstSeenDate(QStringLiteral("b"), QStringLiteral("u3")), clock.now());
    QCoreApplication::processEvents();
    fresh.memory().waitForWrites();
    QCOMPARE(storedDates(QStringLiteral("u3")).keys(), QStringList {QStringLiteral("b")});
}

void tst_NoticeBoard::clearedNoticesAreReadOncePerAccount()
{
    FixedClock clock(now);
    NoticeBoard board(clock);
    QVERIFY(board.clearedNoticeIds(QStringLiteral("u1")).isEmpty());
    QSettings().setValue(NoticeSettingsKeys::clearedNotices(QStringLiteral("u1")),
                         QStringList {QStringLiteral("rec1:临期"), QStringLiteral("rec2:逾期")});
    // Read once per run: the change shows only on the next launch.
    QVERIFY(board.clearedNoticeIds(QStringLiteral("u1")).isEmpty());
    NoticeBoard relaunched(clock);
    QCOMPARE(relaunched.clearedNoticeIds(QStringLiteral("u1")),
             (QSet<QString> {QStringLiteral("rec1:临期"), QStringLiteral("rec2:逾期")}));
    QVERIFY(relaunched.clearedNoticeIds(QStringLiteral("u2")).isEmpty());

    // The settings file hands a stored list of one id back as a bare text: still that list.
    QSettings().setValue(NoticeSettingsKeys::clearedNotices(QStringLiteral("u3")),
                         QStringLiteral("rec3:新任务"));
    QCOMPARE(relaunched.clearedNoticeIds(QStringLiteral("u3")),
             QSet<QString> {QStringLiteral("rec3:新任务")});

    QSettings().setValue(NoticeSettingsKeys::clearedNotices(QStringLiteral("u4")), 42);
    QVERIFY(relaunched.clearedNoticeIds(QStringLiteral("u4")).isEmpty());
}

void tst_NoticeBoard::noticeListDropsClearedAndStampsFirstSeen()
{
    NoticeTestStore fixture(now);
    TodayTask soon = ownTask(QStringLiteral("recSoon"));
    soon.dueDate() = now;
    TodayTask late = ownTask(QStringLiteral("recLate"));
    late.dueDate() = now.addDays(-4);
    late.setDispatchedAt(now.addDays(-5));
    TodayTask review = ownTask(QStringLiteral("recReview"));
    review.dispatchHold() = true;
    review.dispatchNext() = QStringLiteral("审核");
    fixture.setTasks({late, soon, review});
    QSettings().setValue(NoticeSettingsKeys::clearedNotices(QStringLiteral("u1")),
                         QStringList {QStringLiteral("recLate:新任务")});
    NoticeBoard board(fixture.clock);

    const QList<NoticeItem> items = board.noticeItems(*fixture.store, true);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).id(), QStringLiteral("recSoon:临期"));
    QCOMPARE(items.at(1).id(), QStringLiteral("recLate:逾期"));
    QCOMPARE(items.at(0).markedAt, now);

    // The first-seen time stays when the notice comes back later, and after a relaunch once
    // the board wrote it.
    fixture.clock.advance(3600 * 1000);
    QCOMPARE(board.noticeItems(*fixture.store, true).at(0).markedAt, now);
    QCoreApplication::processEvents();
    board.memory().waitForWrites();
    QCOMPARE(NoticeBoard(fixture.clock).noticeItems(*fixture.store, true).at(0).markedAt, now);

    // Without the flag: the handle centre's list.
    const QList<NoticeItem> handle = board.noticeItems(*fixture.store, false);
    QVERIFY(handle.isEmpty()); // the account may not handle reviews
}

void tst_NoticeBoard::accountKeysAreEncodedInSettingsKeys_data()
{
    QTest::addColumn<QString>("accountKey");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("plain") << QStringLiteral("ou_12AB") << QStringLiteral("ou_12AB");
    QTest::newRow("slash") << QStringLiteral("a/b") << QStringLiteral("a%2Fb");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a%5Cb");
    QTest::newRow("percent") << QStringLiteral("a%2Fb") << QStringLiteral("a%252Fb");
}

void tst_NoticeBoard::accountKeysAreEncodedInSettingsKeys()
{
    QFETCH(QString, accountKey);
    QFETCH(QString, encoded);
    QCOMPARE(NoticeSettingsKeys::noticeDates(accountKey),
             QStringLiteral("kelvra.noticeDates.") + encoded);
    QCOMPARE(NoticeSettingsKeys::pingedNotices(accountKey, NoticeKind::Fresh),
             QStringLiteral("kelvra.pingedNotices.") + encoded + QStringLiteral(".新任务"));
    QCOMPARE(NoticeSettingsKeys::deadlineReceipts(accountKey),
             QStringLiteral("kelvra.deadlineReceipts.") + encoded);

    // The account's state stays one top-level entry, whatever its open id holds.
    FixedClock clock(now);
    NoticeBoard(clock).firstSeenDate(QStringLiteral("rec1:临期"), accountKey);
    const QSettings notices(NoticeSettingsFile::fileName(), QSettings::IniFormat);
    const QStringList groups = notices.childGroups();
    QVERIFY2(groups.isEmpty(), qPrintable(groups.join(QLatin1Char(','))));
    QVERIFY(notices.contains(NoticeSettingsKeys::noticeDates(accountKey)));
}

void tst_NoticeBoard::handleNoticesFollowStoreChanges()
{
    NoticeTestStore fixture(now);
    fixture.signIn(QStringLiteral("u1"), true);
    TodayTask review = ownTask(QStringLiteral("recReview"));
    review.dispatchHold() = true;
    review.dispatchNext() = QStringLiteral("审核");
    fixture.setTasks({review});
    NoticeBoard board(fixture.clock);
    const QList<NoticeItem> first = board.handleNotices(*fixture.store);
    QCOMPARE(first.size(), 1);
    // A store change that leaves what the list reads alone keeps the very list.
    fixture.store->setErrorMessage(QStringLiteral("x"));
    QCOMPARE(board.handleNotices(*fixture.store).constData(), first.constData());
    fixture.setTasks({review, ownTask(QStringLiteral("recPlain"))});
    QCOMPARE(board.handleNotices(*fixture.store), HandleNotices::forStore(*fixture.store));
    fixture.setTasks({});
    QVERIFY(board.handleNotices(*fixture.store).isEmpty());
    fixture.setTasks({review});
    QCOMPARE(board.handleNotices(*fixture.store).size(), 1);
    fixture.store->clearSession();
    QVERIFY(board.handleNotices(*fixture.store).isEmpty());
}

void tst_NoticeBoard::handleNoticesReadOnlyTheProjectsNamesAndProducers_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("rederived");
    QTest::newRow("the customer type") << QStringLiteral("customer") << false;
    QTest::newRow("the producer") << QStringLiteral("producer") << true;
    QTest::newRow("the name") << QStringLiteral("name") << true;
}

// The projects' figures and people change often (every reload of the figures, every
// directory change); the centre is derived again only when what it reads of them moved.
void tst_NoticeBoard::handleNoticesReadOnlyTheProjectsNamesAndProducers()
{
    QFETCH(QString, change);
    QFETCH(bool, rederived);
    NoticeTestStore fixture(now);
    fixture.signIn(QStringLiteral("u1"));
    TodayTask publish = ownTask(QStringLiteral("recPublish"));
    publish.dispatchHold() = true;
    publish.dispatchNext() = QStringLiteral("发布");
    publish.projectIds() = {QStringLiteral("p1")};
    fixture.setProjects({projectRecord(QStringLiteral("p1"), QStringLiteral("星河"),
                                       QStringLiteral("合作中"), QStringLiteral("u1"))});
    fixture.setTasks({publish});
    NoticeBoard board(fixture.clock);
    const QList<NoticeItem> first = board.handleNotices(*fixture.store);
    QCOMPARE(first.size(), 1);

    QJsonObject project = projectRecord(QStringLiteral("p1"), QStringLiteral("星河"),
                                        QStringLiteral("合作中"), QStringLiteral("u1"));
    if (change == QStringLiteral("customer"))
        project.insert("customerType", QStringLiteral("长期客户"));
    else if (change == QStringLiteral("producer"))
        project.insert("producer", QStringLiteral("林晓"));
    else
        project.insert("name", QStringLiteral("星河二期"));
    const QList<AccountProject> projectsBefore = fixture.store->remoteProjects();
    fixture.setProjects({project});
    QVERIFY(awaitOutcome(fixture.store->requestFullRefresh()).succeeded);
    QVERIFY(fixture.store->remoteProjects() != projectsBefore);

    const QList<NoticeItem> after = board.handleNotices(*fixture.store);
    QCOMPARE(after.constData() != first.constData(), rederived);
    QCOMPARE(after, HandleNotices::forStore(*fixture.store));
}

void tst_NoticeBoard::manyNewNoticesAreStoredInOneWrite()
{
    NoticeTestStore fixture(now);
    QList<TodayTask> tasks;
    for (int index = 0; index < 600; ++index)
        tasks << freshTask(QStringLiteral("recN%1").arg(index));
    fixture.setTasks(tasks);
    CountingWriter counting;
    NoticeBoard board(fixture.clock, nullptr, counting.writer());

    QCOMPARE(board.noticeItems(*fixture.store, true).size(), 600);
    QVERIFY(counting.writes.isEmpty());
    QCoreApplication::processEvents();
    board.memory().waitForWrites();
    QCOMPARE(counting.writes.size(), 1);
    const QString key = NoticeSettingsKeys::noticeDates(QStringLiteral("u1"));
    QCOMPARE(counting.writes.first().keys(), QStringList {key});
    const QVariantMap dates = storedDates(QStringLiteral("u1"));
    QCOMPARE(dates.size(), 600);
    QCOMPARE(dates.value(QStringLiteral("recN599:新任务")).toDouble(),
             double(now.toMSecsSinceEpoch()));

    // A new list with one more notice later: only it is dated now, in one more write; the
    // others keep their first-seen time, here and after a relaunch.
    fixture.clock.advance(3600 * 1000);
    tasks << freshTask(QStringLiteral("recLate"));
    fixture.setTasks(tasks);
    const QList<NoticeItem> again = board.noticeItems(*fixture.store, true);
    QCoreApplication::processEvents();
    board.memory().waitForWrites();
    QCOMPARE(counting.writes.size(), 2);
    for (const NoticeItem &item : again) {
        const QDateTime expected
            = item.id() == QStringLiteral("recLate:新任务") ? fixture.clock.now() : now;
        QCOMPARE(item.markedAt, std::optional<QDateTime>(expected));
    }
    fixture.clock.advance(3600 * 1000);
    CountingWriter relaunchWrites;
    NoticeBoard relaunched(fixture.clock, nullptr, relaunchWrites.writer());
    QCOMPARE(relaunched.noticeItems(*fixture.store, true), again);
    QCoreApplication::processEvents();
    relaunched.memory().waitForWrites();
    QVERIFY(relaunchWrites.writes.isEmpty());
}

void tst_NoticeBoard::noticeListIsDerivedOncePerChangeOfItsInputs_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("rederived");
    QTest::newRow("nothing") << QString() << false;
    QTest::newRow("later the same day") << QStringLiteral("hour") << false;
    QTest::newRow("another store change") << QStringLiteral("error") << false;
    QTest::newRow("task list") << QStringLiteral("tasks") << true;
    QTest::newRow("screen notices") << QStringLiteral("screen") << true;
    QTest::newRow("cleared set") << QStringLiteral("cleared") << true;
    QTest::newRow("next day") << QStringLiteral("day") << true;
}

void tst_NoticeBoard::noticeListIsDerivedOncePerChangeOfItsInputs()
{
    QFETCH(QString, change);
    QFETCH(bool, rederived);
    NoticeTestStore fixture(now);
    TodayTask soon = freshTask(QStringLiteral("recSoon"));
    // Due the day after tomorrow: due soon from the next day on.
    soon.dueDate() = shanghai(2026, 12, 18, 18, 0);
    fixture.setTasks({soon, freshTask(QStringLiteral("recOther"))});
    NoticeBoard board(fixture.clock);
    const QList<NoticeItem> before = board.noticeItems(*fixture.store, true);
    QCOMPARE(before.size(), 2);

    if (change == QStringLiteral("hour")) {
        fixture.clock.advance(3600 * 1000);
    } else if (change == QStringLiteral("error")) {
        fixture.store->setErrorMessage(QStringLiteral("x"));
    } else if (change == QStringLiteral("tasks")) {
        fixture.setTasks(
            {soon, freshTask(QStringLiteral("recOther")), freshTask(QStringLiteral("recThird"))});
    } else if (change == QStringLiteral("screen")) {
        const quint64 revision = fixture.store->taskCacheRevision();
        fixture.service.state().setScreenNotices({{{"id", "n1"},
                                                   {"taskId", "recOther"},
                                                   {"content", "审核通过"},
                                                   {"at", now.toMSecsSinceEpoch()}}});
        QVERIFY(awaitOutcome(fixture.store->requestRefresh(true, false)).succeeded);
        QCOMPARE(fixture.store->screenNotices().size(), 1);
        if (fixture.store->taskCacheRevision() != revision)
            QSKIP("the refresh also changed the task list");
    } else if (change == QStringLiteral("cleared")) {
        board.memory().addText(NoticeSettingsKeys::clearedNotices(QStringLiteral("u1")),
                               QStringLiteral("recOther:新任务"),
                               NoticeMemory::Texts::AllOrNothing);
    } else if (change == QStringLiteral("day")) {
        fixture.clock.set(shanghai(2026, 12, 17, 0, 5));
    }

    const QList<NoticeItem> after = board.noticeItems(*fixture.store, true);
    // A list kept from before is the same list, not an equal copy.
    QCOMPARE(after.constData() != before.constData(), rederived);
    // Whichever it is, it is the list a fresh board gives once this one wrote its memory,
    // signatures and all.
    QCoreApplication::processEvents();
    board.memory().waitForWrites();
    NoticeBoard fresh(fixture.clock);
    QCOMPARE(after, fresh.noticeItems(*fixture.store, true));
    QCOMPARE(board.noticeDigest(*fixture.store, true), NoticeItem::listDigest(after));
    if (change == QStringLiteral("screen"))
        QCOMPARE(after.size(), 3);
    if (change == QStringLiteral("cleared"))
        QCOMPARE(after.size(), 1);
    if (change == QStringLiteral("day"))
        QVERIFY(std::any_of(after.cbegin(), after.cend(), [](const NoticeItem &item) {
            return item.kind == NoticeKind::DueSoon;
        }));
}

void tst_NoticeBoard::accountSwitchWritesTheOldMemoryAndReadsTheNew()
{
    FixedClock clock(now);
    QSettings().setValue(NoticeSettingsKeys::noticeDates(QStringLiteral("u2")),
                         QVariantMap {{QStringLiteral("rec1:临期"), 1700000000000.0}});
    QSettings().setValue(NoticeSettingsKeys::clearedNotices(QStringLiteral("u2")),
                         QStringList {QStringLiteral("rec9:逾期")});
    CountingWriter counting;
    NoticeBoard board(clock, nullptr, counting.writer());
    QCOMPARE(board.firstSeenDate(QStringLiteral("rec1:临期"), QStringLiteral("u1")), now);
    QVERIFY(counting.writes.isEmpty());

    // The switch writes u1's date at once, before the frame ends, and reads u2's own.
    QCOMPARE(board.firstSeenDate(QStringLiteral("rec1:临期"), QStringLiteral("u2")),
             QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC));
    QCOMPARE(counting.writes.size(), 1);
    QCOMPARE(counting.writes.first().keys(),
             QStringList {NoticeSettingsKeys::noticeDates(QStringLiteral("u1"))});
    QCOMPARE(storedDates(QStringLiteral("u1")).value(QStringLiteral("rec1:临期")).toDouble(),
             double(now.toMSecsSinceEpoch()));
    QCOMPARE(board.clearedNoticeIds(QStringLiteral("u2")),
             QSet<QString> {QStringLiteral("rec9:逾期")});

    // u2's memory is read once: a later change of the file is not seen; nothing of u2 changed,
    // so switching back writes nothing, and u1 keeps its date.
    QSettings().setValue(NoticeSettingsKeys::noticeDates(QStringLiteral("u2")), QVariantMap {});
    QCOMPARE(board.firstSeenDate(QStringLiteral("rec1:临期"), QStringLiteral("u2")),
             QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC));
    clock.advance(60000);
    QCOMPARE(board.firstSeenDate(QStringLiteral("rec1:临期"), QStringLiteral("u1")), now);
    QCoreApplication::processEvents();
    board.memory().waitForWrites();
    QCOMPARE(counting.writes.size(), 1);
}

void tst_NoticeBoard::preparedListsAreThoseAReadBuilds_data()
{
    QTest::addColumn<bool>("changedMeanwhile");
    QTest::newRow("kept for the next read") << false;
    QTest::newRow("cleared set changed while it was built") << true;
}

void tst_NoticeBoard::preparedListsAreThoseAReadBuilds()
{
    QFETCH(bool, changedMeanwhile);
    NoticeTestStore fixture(now);
    fixture.signIn(QStringLiteral("u1"), true);
    TodayTask review = ownTask(QStringLiteral("recReview"));
    review.dispatchHold() = true;
    review.dispatchNext() = QStringLiteral("审核");
    fixture.setTasks({review, freshTask(QStringLiteral("recA")), freshTask(QStringLiteral("recB"))});
    CountingWriter counting;
    NoticeBoard board(fixture.clock, nullptr, counting.writer());
    // The account's keys held already: the preparation reads none and builds at once.
    const QString clearedKey = NoticeSettingsKeys::clearedNotices(QStringLiteral("u1"));
    board.memory().textSet(clearedKey, NoticeMemory::Texts::AllOrNothing);
    board.memory().numbers(NoticeSettingsKeys::noticeDates(QStringLiteral("u1")));

    // Built beside the GUI thread on the clock's time when it began.
    QCoro::Task<void> preparing = board.prepare(*fixture.store);
    fixture.clock.advance(3600 * 1000);
    if (changedMeanwhile)
        board.memory().addText(clearedKey, QStringLiteral("recB:新任务"),
                               NoticeMemory::Texts::AllOrNothing);
    QCoro::waitFor(std::move(preparing));

    const QList<NoticeItem> items = board.noticeItems(*fixture.store, true);
    QCOMPARE(items.size(), changedMeanwhile ? 1 : 2);
    // Kept: its dates are those of when it began. Dropped: the read builds the list, and the
    // dates the dropped one gave were never kept.
    const QDateTime marked = changedMeanwhile ? fixture.clock.now() : now;
    for (const NoticeItem &item : items)
        QCOMPARE(item.markedAt, std::optional<QDateTime>(marked));
    QCOMPARE(board.handleNotices(*fixture.store), HandleNotices::forStore(*fixture.store));
    QCOMPARE(board.handleNotices(*fixture.store).size(), 1);

    // Either way the lists and signatures are those a fresh board reads once this one wrote
    // its memory, which holds the dates of the list shown and no other.
    QCoreApplication::processEvents();
    board.memory().waitForWrites();
    QCOMPARE(storedDates(QStringLiteral("u1")).size(), items.size());
    NoticeBoard fresh(fixture.clock);
    QCOMPARE(fresh.noticeItems(*fixture.store, true), items);
    QCOMPARE(board.noticeDigest(*fixture.store, true), NoticeItem::listDigest(items));

    // Nothing moved since: preparing again keeps the very lists.
    const QList<NoticeItem> kept = board.noticeItems(*fixture.store, true);
    QCoro::waitFor(board.prepare(*fixture.store));
    QCOMPARE(board.noticeItems(*fixture.store, true).constData(), kept.constData());
}

void tst_NoticeBoard::accountKeysAreFirstReadBesideTheGuiThread()
{
    NoticeTestStore fixture(now);
    fixture.signIn(QStringLiteral("u1"), true);
    const QString clearedKey = NoticeSettingsKeys::clearedNotices(QStringLiteral("u1"));
    const QString datesKey = NoticeSettingsKeys::noticeDates(QStringLiteral("u1"));
    const QDateTime seen = now.addDays(-2);
    QSettings().setValue(clearedKey, QStringList {QStringLiteral("recA:新任务")});
    QSettings().setValue(datesKey,
                         QVariantMap {{QStringLiteral("recB:新任务"), double(seen.toMSecsSinceEpoch())}});
    CountingWriter counting;
    NoticeBoard board(fixture.clock, nullptr, counting.writer());

    // A list without notices reads nothing of the memory (a sign-in's first list).
    QVERIFY(board.noticeItems(*fixture.store, true).isEmpty());
    QVERIFY(!board.memory().holds(clearedKey));
    QVERIFY(!board.memory().holds(datesKey));

    // The first preparation reads both keys on a worker, then builds from what they hold.
    fixture.setTasks({freshTask(QStringLiteral("recA")), freshTask(QStringLiteral("recB")),
                      freshTask(QStringLiteral("recC"))});
    QCoro::waitFor(board.prepare(*fixture.store));
    QVERIFY(board.memory().holds(clearedKey));
    const QList<NoticeItem> items = board.noticeItems(*fixture.store, true);
    QCOMPARE(items.size(), 2);
    for (const NoticeItem &item : items) {
        QVERIFY(item.id() != QStringLiteral("recA:新任务"));
        QCOMPARE(item.markedAt,
                 std::optional<QDateTime>(item.id() == QStringLiteral("recB:新任务") ? seen : now));
    }
    QCoreApplication::processEvents();
    board.memory().waitForWrites();
    QCOMPARE(storedDates(QStringLiteral("u1")).size(), 2);
}

// A call while a preparation runs makes it run once more and ends with it; meanwhile the
// handle-centre list shown is the one kept, while what acts on an item reads the store's.
void tst_NoticeBoard::oneWaitsForThePreparationUnderWay()
{
    NoticeTestStore fixture(now);
    fixture.signIn(QStringLiteral("u1"), true);
    const auto review = [](const char *id) {
        TodayTask task = ownTask(QString::fromLatin1(id));
        task.dispatchHold() = true;
        task.dispatchNext() = QStringLiteral("审核");
        return task;
    };
    fixture.setTasks({review("recA")});
    CountingWriter counting;
    NoticeBoard board(fixture.clock, nullptr, counting.writer());
    board.memory().textSet(NoticeSettingsKeys::clearedNotices(QStringLiteral("u1")),
                           NoticeMemory::Texts::AllOrNothing);
    board.memory().numbers(NoticeSettingsKeys::noticeDates(QStringLiteral("u1")));
    QCoro::waitFor(board.prepare(*fixture.store));
    QVERIFY(board.handleListStands(*fixture.store));
    const QList<NoticeItem> kept = board.handleNotices(*fixture.store);
    QCOMPARE(kept.size(), 1);

    fixture.setTasks({review("recA"), review("recB")});
    QVERIFY(!board.handleListStands(*fixture.store));
    QCoro::Task<void> first = board.prepare(*fixture.store);
    QCOMPARE(board.shownHandleNotices(*fixture.store).constData(), kept.constData());
    QCOMPARE(board.handleNotices(*fixture.store).size(), 2);
    // The tasks move again while the first round runs: the round's list no longer stands, and
    // the round the second call asked for makes the one that does.
    fixture.setTasks({review("recA"), review("recB"), review("recC")});
    QCoro::Task<void> second = board.prepare(*fixture.store);
    QCoro::waitFor(std::move(second));
    QVERIFY(board.handleListStands(*fixture.store));
    QCOMPARE(board.shownHandleNotices(*fixture.store), HandleNotices::forStore(*fixture.store));
    QCOMPARE(board.handleNotices(*fixture.store).size(), 3);
    QCoro::waitFor(std::move(first));
    QVERIFY(board.handleListStands(*fixture.store));
}

QTEST_GUILESS_MAIN(tst_NoticeBoard)
#include "tst_NoticeBoard.moc"
