/*
 * Checks SyncMerge::mergeSyncedTasks against a table of held tasks, records and alive ids, all
 * written as short "id=text" strings. recordsOf() and heldOf() turn the strings into inputs, and
 * summaryOf() turns the result back into strings for comparison. Rows with nothing held and no
 * incremental flag also go through FirstSyncTasks, which has to give equal tasks from the same
 * records and the same clock time.
 */
#include "FirstSyncTasks.h"
#include "FixedClock.h"
#include "KelvraTaskRecord.h"
#include "SyncMerge.h"
#include "TodayTask.h"

#include <QTimeZone>
#include <QtTest>

namespace {

// "id=title" gives a record with that title, a bare "id" one without.
QList<KelvraTaskRecord> recordsOf(const QStringList &specs)
{
    QList<KelvraTaskRecord> records;
    for (const QString &spec : specs) {
        KelvraTaskRecord record;
        const qsizetype equals = spec.indexOf('=');
        // Without '=' the index is -1, and left(-1) returns the whole string, so a bare "b"
        // becomes the id "b" and its title stays unset.
        record.id = spec.left(equals);
        if (equals >= 0)
            record.title = spec.mid(equals + 1);
        records << record;
    }
    return records;
}

// "id=note" gives a held task with that note.
QList<TodayTask> heldOf(const QStringList &specs)
{
    QList<TodayTask> tasks;
    for (const QString &spec : specs) {
        TodayTask task;
        task.id() = spec.section('=', 0, 0);
        // The two ids are equal so that a held task and a record with the same spec id refer to
        // the same task.
        task.recordId() = task.id();
        task.note() = spec.section('=', 1);
        tasks << task;
    }
    return tasks;
}

QStringList summaryOf(const QList<TodayTask> &tasks)
{
    QStringList lines;
    for (const TodayTask &task : tasks)
        lines << task.id() + '=' + task.note();
    return lines;
}

} // namespace

// Which held tasks and records a sync keeps, in which order, and over which earlier copy each
// record is built.
class TestSyncMerge : public QObject
{
    Q_OBJECT

private slots:
    void keptTasks_data();
    void keptTasks();
};

void TestSyncMerge::keptTasks_data()
{
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QStringList>("records");
    // Kept apart from the list itself, because an empty alive list and no alive list give
    // different results: the first keeps no record, the second keeps them all.
    QTest::addColumn<bool>("hasAliveList");
    QTest::addColumn<QStringList>("alive");
    QTest::addColumn<bool>("incremental");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    QTest::newRow("empty store, no alive list") << none << QStringList {"a=一", "b=二"} << false
                                                << none << false << QStringList {"a=一", "b=二"};
    QTest::newRow("alive list naming the records in order")
        << none << QStringList {"a=一", "b=二"} << true << QStringList {"a", "b"} << false
        << QStringList {"a=一", "b=二"};
    QTest::newRow("alive list in another order keeps the records' order")
        << none << QStringList {"a=一", "b=二"} << true << QStringList {"b", "a"} << false
        << QStringList {"a=一", "b=二"};
    QTest::newRow("alive list leaving a record out")
        << none << QStringList {"a=一", "b=二", "c=三"} << true << QStringList {"a", "c"} << false
        << QStringList {"a=一", "c=三"};
    // Equal lengths do not prove equal ids: two records meet two alive ids here, yet b is dropped
    // because the list names x instead.
    QTest::newRow("alive list as long as the records but naming another")
        << none << QStringList {"a=一", "b=二"} << true << QStringList {"a", "x"} << false
        << QStringList {"a=一"};
    QTest::newRow("empty alive list keeps nothing")
        << none << QStringList {"a=一"} << true << none << false << QStringList {};
    QTest::newRow("a record twice, named twice")
        << none << QStringList {"a=一", "a=二"} << true << QStringList {"a", "a"} << false
        << QStringList {"a=一", "a=二"};
    // Of the two held copies of a, the later one supplies the note. b has no held copy, so its
    // note is empty, and x goes because the sync is not incremental and the alive list does not
    // name it.
    QTest::newRow("record without title takes its held copy's note")
        << QStringList {"x=旧", "a=早", "a=晚"} << QStringList {"a", "b"} << true
        << QStringList {"a", "b"} << false << QStringList {"a=晚", "b="};
    // y is dropped because the alive list leaves it out; x stays ahead of the new a although the
    // alive list names a first.
    QTest::newRow("incremental keeps held tasks the alive list names")
        << QStringList {"x=旧", "y=别"} << QStringList {"a=一", "x"} << true
        << QStringList {"a", "x"} << true << QStringList {"x=旧", "a=一"};
    QTest::newRow("incremental without alive list adds after the held tasks")
        << QStringList {"x=旧"} << QStringList {"a=一"} << false << none << true
        << QStringList {"x=旧", "a=一"};
}

void TestSyncMerge::keptTasks()
{
    QFETCH(QStringList, held);
    QFETCH(QStringList, records);
    QFETCH(bool, hasAliveList);
    QFETCH(QStringList, alive);
    QFETCH(bool, incremental);
    QFETCH(QStringList, expected);

    const FixedClock clock(QDateTime(QDate(2026, 5, 10), QTime(9, 0), QTimeZone("Asia/Shanghai")));
    const QList<TodayTask> merged = SyncMerge::mergeSyncedTasks(
        heldOf(held), recordsOf(records),
        hasAliveList ? std::optional<QStringList>(alive) : std::nullopt, incremental, clock);
    QCOMPARE(summaryOf(merged), expected);

    // A first load builds the same tasks as its sync reads their records, page by page.
    if (!held.isEmpty() || incremental)
        return;
    const QList<KelvraTaskRecord> read = recordsOf(records);
    FirstSyncTasks built(clock.now());
    // Splitting after the first record makes two pages; with a single record the second page is
    // empty.
    built.take(read.mid(0, 1));
    built.take(read.mid(1));
    QStringList ids;
    for (const KelvraTaskRecord &record : read)
        ids << record.id;
    QVERIFY(!built.isTaken());
    const QList<TodayTask> taken
        = built.takeKept(ids, hasAliveList ? std::optional<QStringList>(alive) : std::nullopt);
    QVERIFY(built.isTaken());
    // This compares whole tasks, where the summaries above cover only id and note.
    QCOMPARE(taken, merged);
}

QTEST_GUILESS_MAIN(TestSyncMerge)
#include "tst_SyncMerge.moc"
