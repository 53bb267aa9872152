#include "TaskRows.h"
#include "TodayTask.h"

#include <QtTest>

#include <algorithm>

namespace {

TodayTask row(const QString &id, const QString &note = QString())
{
    TodayTask task;
    task.id() = id;
    task.note() = note;
    return task;
}

// Base rows a, c, e, g; the other letters are rows of their own.
const QList<TodayTask> base {row("a", "base"), row("c", "base"), row("e", "base"),
                             row("g", "base")};

qsizetype basePositionOf(QChar id)
{
    for (qsizetype i = 0; i < base.size(); ++i) {
        if (base.at(i).id() == id)
            return i;
    }
    return -1;
}

// `spec` names the rows in order: a base letter is the base's row, another letter a row of its
// own (with an "own" note, so that it differs from any base row).
TaskRows rowsOf(const QString &spec, QList<TodayTask> *plain = nullptr)
{
    TaskRows rows;
    rows.setBase(base);
    for (const QChar id : spec) {
        const qsizetype position = basePositionOf(id);
        if (position >= 0) {
            rows.appendBaseRow(position);
            if (plain)
                *plain << base.at(position);
        } else {
            rows.appendRow(row(id, "own"));
            if (plain)
                *plain << row(id, "own");
        }
    }
    return rows;
}

QString idsOf(const TaskRows &rows)
{
    QString ids;
    for (const TodayTask &task : rows)
        ids += task.id();
    return ids;
}

qsizetype lowerBound(const auto &rows, const QString &id)
{
    return std::lower_bound(
               rows.cbegin(), rows.cend(), id,
               [](const TodayTask &task, const QString &wanted) { return task.id() < wanted; })
        - rows.cbegin();
}

} // namespace

class TestTaskRows : public QObject
{
    Q_OBJECT

private slots:
    void readsAsItsList_data();
    void readsAsItsList();
    void equalityGoesByValue();
    void changesKeepRowsInStep_data();
    void changesKeepRowsInStep();
    void followsTheBaseAcrossARelease();
    void aCopyKeepsItsValuesWhenTheBaseChanges();
};

void TestTaskRows::readsAsItsList_data()
{
    QTest::addColumn<QString>("spec");
    QTest::newRow("empty") << "";
    QTest::newRow("all the base") << "aceg";
    QTest::newRow("base rows skipped") << "ag";
    QTest::newRow("own rows only") << "bdf";
    QTest::newRow("mixed") << "abcdefg";
    QTest::newRow("own first and last") << "bcef";
}

void TestTaskRows::readsAsItsList()
{
    QFETCH(QString, spec);
    QList<TodayTask> plain;
    const TaskRows rows = rowsOf(spec, &plain);

    QCOMPARE(rows.size(), plain.size());
    QCOMPARE(rows.count(), plain.size());
    QCOMPARE(rows.isEmpty(), plain.isEmpty());
    QCOMPARE(rows.toList(), plain);
    QVERIFY(rows == plain);
    QVERIFY(plain == rows);
    QCOMPARE(idsOf(rows), spec);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        QCOMPARE(rows.at(i), plain.at(i));
        QCOMPARE(rows[i], plain.at(i));
        QCOMPARE(rows.isBaseRow(i), basePositionOf(spec.at(i)) >= 0);
    }
    QCOMPARE(rows.value(plain.size()), TodayTask());
    QCOMPARE(rows.value(-1), TodayTask());
    if (!plain.isEmpty()) {
        QCOMPARE(rows.first(), plain.first());
        QCOMPARE(rows.constFirst(), plain.constFirst());
        QCOMPARE(rows.last(), plain.last());
        QCOMPARE(rows.constLast(), plain.constLast());
        QCOMPARE(rows.end() - rows.begin(), plain.size());
        QCOMPARE((rows.end() - 1)->id(), plain.last().id());
        QCOMPARE(rows.begin()[plain.size() - 1], plain.last());
    }
    // Rows in id order are searched as the list is.
    for (const QString id : {"", "a", "b", "bb", "d", "f", "g", "z"})
        QCOMPARE(lowerBound(rows, id), lowerBound(plain, id));
    // The rows of their own are all that is held besides the base.
    QCOMPARE(rows.ownRows().size(),
             std::count_if(spec.cbegin(), spec.cend(),
                           [](QChar id) { return basePositionOf(id) < 0; }));
}

void TestTaskRows::equalityGoesByValue()
{
    const TaskRows fromBase = rowsOf("ace");
    // The same values held as rows of their own.
    const TaskRows own {base.at(0), base.at(1), base.at(2)};
    QVERIFY(fromBase == own);
    QVERIFY(own == fromBase);
    QVERIFY(!(fromBase == rowsOf("ac")));
    QVERIFY(!(fromBase == rowsOf("acg")));
    QVERIFY(!(rowsOf("abc") == rowsOf("ace")));
    QVERIFY(!(rowsOf("ace") == QList<TodayTask>({base.at(0), base.at(1), row("e")})));
    QVERIFY(TaskRows() == QList<TodayTask>());
    QVERIFY(TaskRows::wholeOf(base) == base);
    // One row of a shared base is the same row; rows of two bases are compared by value.
    QVERIFY(fromBase.isSameRow(1, rowsOf("aceg"), 1));
    QVERIFY(!fromBase.isSameRow(1, rowsOf("aceg"), 2));
    QVERIFY(!fromBase.isSameRow(1, own, 1));
    const QList<TodayTask> otherBase {base.at(0), row("c", "other"), base.at(2)};
    QVERIFY(!fromBase.isSameRow(1, TaskRows::wholeOf(otherBase), 1));
    QVERIFY(!(fromBase == TaskRows::wholeOf(otherBase)));
}

void TestTaskRows::changesKeepRowsInStep_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("change");
    QTest::addColumn<qsizetype>("index");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<qsizetype>("ownRows");

    // The own row given replaces, or goes in before, the row at `index`.
    QTest::newRow("a base row becomes own") << "abce" << "own" << qsizetype(2) << "abce"
                                            << qsizetype(2);
    QTest::newRow("an own row changes") << "abce" << "own" << qsizetype(1) << "abce"
                                        << qsizetype(1);
    QTest::newRow("an own row becomes the base's") << "abcde" << "base" << qsizetype(1)
                                                   << "aacde" << qsizetype(1);
    QTest::newRow("the first own of two removed") << "abcde" << "remove" << qsizetype(1)
                                                  << "acde" << qsizetype(1);
    QTest::newRow("the last own of two removed") << "abcde" << "remove" << qsizetype(3)
                                                 << "abce" << qsizetype(1);
    QTest::newRow("a base row removed") << "abcde" << "remove" << qsizetype(2) << "abde"
                                        << qsizetype(2);
    QTest::newRow("an own row inserted") << "ace" << "insert own" << qsizetype(1) << "abce"
                                         << qsizetype(1);
    QTest::newRow("a base row inserted") << "bd" << "insert base" << qsizetype(2) << "bde"
                                         << qsizetype(2);
}

// Each change reads as the same change made to a plain list.
void TestTaskRows::changesKeepRowsInStep()
{
    QFETCH(QString, spec);
    QFETCH(QString, change);
    QFETCH(qsizetype, index);
    QFETCH(QString, ids);
    QFETCH(qsizetype, ownRows);
    QList<TodayTask> plain;
    TaskRows rows = rowsOf(spec, &plain);
    const TodayTask changed = row(spec.mid(index, 1), "changed");
    if (change == "own") {
        rows.setRow(index, changed);
        plain[index] = changed;
    } else if (change == "base") {
        rows.setBaseRow(index, 0);
        plain[index] = base.at(0);
    } else if (change == "remove") {
        rows.removeAt(index);
        plain.removeAt(index);
    } else if (change == "insert own") {
        rows.insertRow(index, row("b", "new"));
        plain.insert(index, row("b", "new"));
    } else if (change == "insert base") {
        rows.insertBaseRow(index, 2);
        plain.insert(index, base.at(2));
    }
    QCOMPARE(idsOf(rows), ids);
    QCOMPARE(rows.toList(), plain);
    QCOMPARE(rows.ownRows().size(), ownRows);
}

// Let go of while its base changes, the list's positions move with the base's rows that come
// and go, and it reads the changed base once given it again.
void TestTaskRows::followsTheBaseAcrossARelease()
{
    // Storage of its own, not shared with `base`.
    QList<TodayTask> changing(base.cbegin(), base.cend());
    TaskRows rows;
    rows.setBase(changing);
    rows.appendBaseRow(0);
    rows.appendRow(row("b", "own"));
    rows.appendBaseRow(2);
    rows.appendBaseRow(3);
    QVERIFY(!changing.isDetached());

    rows.releaseBase();
    // Nothing holds the base while it changes: its rows are not copied.
    QVERIFY(changing.isDetached());
    changing.removeAt(1);
    rows.baseRemoved(1);
    changing.insert(0, row("0", "base"));
    rows.baseInserted(0);
    changing[3].note() = QStringLiteral("changed");
    rows.setBase(changing);

    QCOMPARE(idsOf(rows), QStringLiteral("abeg"));
    QCOMPARE(rows.at(3).note(), QStringLiteral("changed"));
    QCOMPARE(rows.basePosition(0), qsizetype(1));
    QCOMPARE(rows.at(1), row("b", "own"));
}

void TestTaskRows::aCopyKeepsItsValuesWhenTheBaseChanges()
{
    QList<TodayTask> changing = base;
    TaskRows rows = TaskRows::wholeOf(changing);
    const TaskRows copy = rows;
    rows.releaseBase();
    changing[0].note() = QStringLiteral("changed");
    rows.removeAt(3);
    changing.removeAt(3);
    rows.baseRemoved(3);
    rows.setBase(changing);

    QCOMPARE(copy.toList(), base);
    QCOMPARE(rows.toList(), changing);
    QCOMPARE(rows.first().note(), QStringLiteral("changed"));
}

QTEST_GUILESS_MAIN(TestTaskRows)
#include "tst_TaskRows.moc"
