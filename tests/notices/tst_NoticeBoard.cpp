#include "NoticeBoard.h"
#include "NoticeFixtures.h"
#include "NoticeSettingsKeys.h"

#include <QSettings>
#include <QtTest>

namespace {

const QDateTime now = shanghai(2026, 12, 16, 10, 0);

QVariantMap storedDates(const QString &accountKey)
{
    return QSettings().value(NoticeSettingsKeys::noticeDates(accountKey)).toMap();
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
}

void tst_NoticeBoard::init()
{
    QSettings().clear();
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
    // A time of 0 counts as absent: now is recorded and the dictionary rewritten.
    QCOMPARE(board.firstSeenDate(QStringLiteral("rec2:临期"), QStringLiteral("u1")), now);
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

    // The first-seen time stays when the notice comes back later.
    fixture.clock.advance(3600 * 1000);
    QCOMPARE(board.noticeItems(*fixture.store, true).at(0).markedAt, now);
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
    const QStringList groups = QSettings().childGroups();
    QVERIFY2(groups.isEmpty(), qPrintable(groups.join(QLatin1Char(','))));
    QVERIFY(QSettings().contains(NoticeSettingsKeys::noticeDates(accountKey)));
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
    QCOMPARE(board.handleNotices(*fixture.store).size(), 1);
    fixture.setTasks({});
    QVERIFY(board.handleNotices(*fixture.store).isEmpty());
    fixture.setTasks({review});
    QCOMPARE(board.handleNotices(*fixture.store).size(), 1);
    fixture.store->clearSession();
    QVERIFY(board.handleNotices(*fixture.store).isEmpty());
}

QTEST_GUILESS_MAIN(tst_NoticeBoard)
#include "tst_NoticeBoard.moc"
