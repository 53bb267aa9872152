/*
 * Checks a lookup that maps task ids to tasks across one or more lists, along with the place of
 * each task in its own list and the number of distinct ids. Tasks are built with the name of their
 * list as the note, so a hit shows which list it came from. The table-driven test spells its
 * expected hits as short strings and parses them, while the others cover thousands of overlapping
 * ids and a list that is edited while the index has let go of it. Each test builds its own index,
 * so no state passes between them.
 */
#include "TaskIdIndex.h"

#include <QtTest>

namespace {

TodayTask task(const QString &id, const QString &note = QString())
{
    TodayTask made;
    made.id() = id;
    made.note() = note;
    return made;
}

QList<TodayTask> tasks(const QStringList &ids, const QString &note)
{
    QList<TodayTask> made;
    for (const QString &id : ids)
        made << task(id, note);
    return made;
}

} // namespace

class TestTaskIdIndex : public QObject
{
    Q_OBJECT

private slots:
    void findsByIdWhereverAdded_data();
    void findsByIdWhereverAdded();
    void holdsManyTasks();
    void aListReleasedAndTakenAgainKeepsItsPlaces();
};

void TestTaskIdIndex::findsByIdWhereverAdded_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    // id=note:position of the task found, or id=- when none is.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("nothing added") << QStringList() << QStringList() << QStringList {"a=-", "=-"};
    QTest::newRow("one list") << QStringList {"a", "b", "c"} << QStringList()
                              << QStringList {"a=first:0", "b=first:1", "c=first:2", "d=-"};
    QTest::newRow("a later task replaces an earlier one of the same list")
        << QStringList {"a", "b", "a"} << QStringList() << QStringList {"a=first:2", "b=first:1"};
    // Positions count within the list that holds the task, not over all lists: the second "b" is
    // at 1, not at 3.
    QTest::newRow("a later list replaces the earlier one's task")
        << QStringList {"a", "b"} << QStringList {"c", "b"}
        << QStringList {"a=first:0", "b=second:1", "c=second:0"};
    QTest::newRow("an empty id is an id")
        << QStringList {"", "x"} << QStringList() << QStringList {"=first:0", "x=first:1"};
    QTest::newRow("ids told apart by case and by space")
        << QStringList {"A", "a", " a"} << QStringList()
        << QStringList {"A=first:0", "a=first:1", " a=first:2", "a =-"};
}

void TestTaskIdIndex::findsByIdWhereverAdded()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, expected);
    TaskIdIndex index;
    index.add(tasks(first, QStringLiteral("first")));
    // The "nothing added" row still adds an empty first list, so adding a list without tasks is
    // covered too.
    if (!second.isEmpty())
        index.add(tasks(second, QStringLiteral("second")));
    qsizetype found = 0;
    for (const QString &line : std::as_const(expected)) {
        // Splits at the first '=' only: "a=first:0" gives the id "a" and the rest "first:0", and
        // "=-" gives the empty id, expected to be missing.
        const QString id = line.section(u'=', 0, 0);
        const QString want = line.section(u'=', 1);
        const TodayTask *task = index.find(id);
        if (want == u"-") {
            QVERIFY2(!task, qPrintable(id));
            QVERIFY(!index.contains(id));
            QCOMPARE(index.position(id), -1);
            QVERIFY(index.value(id) == TodayTask());
            continue;
        }
        ++found;
        QVERIFY2(task, qPrintable(id));
        QCOMPARE(task->id(), id);
        QCOMPARE(task->note(), want.section(u':', 0, 0));
        QCOMPARE(index.position(id), want.section(u':', 1).toLongLong());
        QVERIFY(index.contains(id));
        QVERIFY(index.value(id) == *task);
    }
    // Every distinct id counts once.
    QSet<QString> distinct(first.cbegin(), first.cend());
    distinct.unite(QSet<QString>(second.cbegin(), second.cend()));
    QCOMPARE(index.size(), distinct.size());
    // A row may leave ids out of its expectations, so this is a bound and not an equality.
    QVERIFY(found <= index.size());
}

void TestTaskIdIndex::holdsManyTasks()
{
    // Enough to grow the table several times, over two lists that overlap by half.
    QStringList firstIds;
    QStringList secondIds;
    for (int i = 0; i < 6000; ++i)
        firstIds << QStringLiteral("t-%1").arg(i);
    for (int i = 3000; i < 9000; ++i)
        secondIds << QStringLiteral("t-%1").arg(i);
    TaskIdIndex index;
    index.add(tasks(firstIds, QStringLiteral("first")));
    index.add(tasks(secondIds, QStringLiteral("second")));
    QCOMPARE(index.size(), 9000);
    for (int i = 0; i < 9000; ++i) {
        const QString id = QStringLiteral("t-%1").arg(i);
        const TodayTask *task = index.find(id);
        QVERIFY2(task && task->id() == id, qPrintable(id));
        QCOMPARE(task->note(), i < 3000 ? QStringLiteral("first") : QStringLiteral("second"));
        // t-3000 is in both lists and must come from the second, at position 0 rather than 3000.
        QCOMPARE(index.position(id), i < 3000 ? i : i - 3000);
    }
    QVERIFY(!index.find(QStringLiteral("t-9000")));
    index.clear();
    QCOMPARE(index.size(), 0);
    QVERIFY(!index.find(QStringLiteral("t-1")));
}

void TestTaskIdIndex::aListReleasedAndTakenAgainKeepsItsPlaces()
{
    QList<TodayTask> list = tasks({"a", "b", "c"}, QStringLiteral("old"));
    TaskIdIndex index;
    index.add(list);
    index.releaseList(0);
    // Released, the index holds no copy: changing the list copies nothing.
    const TodayTask *before = &list.at(1);
    // QList shares its data until a write. Had the index kept a copy, this write would move the
    // elements to new memory and the address taken above would no longer match.
    list[1].note() = QStringLiteral("new");
    QCOMPARE(&list.at(1), before);
    // The list returns under the number it was released from, with the same ids in the same order;
    // only a note has changed.
    index.replaceList(0, list);
    QCOMPARE(index.find(QStringLiteral("b"))->note(), QStringLiteral("new"));
    QCOMPARE(index.position(QStringLiteral("c")), 2);
    QCOMPARE(index.size(), 3);
}

QTEST_APPLESS_MAIN(TestTaskIdIndex)
#include "tst_TaskIdIndex.moc"
