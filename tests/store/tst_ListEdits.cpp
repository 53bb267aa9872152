#include "ListEdits.h"

#include <QtTest>

using Splice = ListEdits::Splice;
using Splices = std::optional<QList<Splice>>;

// A reader that kept a revision gets the splices after it, in order, from the log of that list
// only, and none once the log no longer reaches back to it.
class TestListEdits : public QObject
{
    Q_OBJECT

private slots:
    void readersGetTheSplicesAfterTheirRevision();
    void otherListsAndOldRevisionsAreUnknown();
};

void TestListEdits::readersGetTheSplicesAfterTheirRevision()
{
    ListEdits edits;
    QCOMPARE(edits.revision(), quint64(0));
    QVERIFY(!edits.since(0));
    edits.restart();
    const quint64 started = edits.revision();
    QVERIFY(started != 0);
    QCOMPARE(edits.since(started), Splices(QList<Splice>()));
    edits.splice(3, 1, 1);
    const quint64 first = edits.revision();
    edits.splice(0, 0, 2);
    edits.splice(5, 2, 0);
    QCOMPARE(edits.since(started), Splices(QList<Splice> {{3, 1, 1}, {0, 0, 2}, {5, 2, 0}}));
    QCOMPARE(edits.since(first), Splices(QList<Splice> {{0, 0, 2}, {5, 2, 0}}));
    QCOMPARE(edits.since(edits.revision()), Splices(QList<Splice>()));
    // A copy reads as the log it was taken from.
    const ListEdits copy = edits;
    QCOMPARE(copy.since(first), edits.since(first));
}

void TestListEdits::otherListsAndOldRevisionsAreUnknown()
{
    ListEdits one;
    ListEdits other;
    one.restart();
    other.restart();
    const quint64 oneStart = one.revision();
    one.splice(0, 1, 1);
    other.splice(0, 1, 1);
    one.splice(1, 1, 1);
    // Revisions interleave between the two logs: none of one's is read as other's.
    QVERIFY(!other.since(oneStart));
    QVERIFY(!other.since(one.revision()));
    QVERIFY(!one.since(other.revision()));

    // A restart forgets what came before it.
    const quint64 beforeRestart = one.revision();
    one.restart();
    QVERIFY(!one.since(beforeRestart));

    // A long run of splices keeps only the latest: a reader far behind reads the whole list.
    const quint64 start = one.revision();
    quint64 recent = 0;
    for (int i = 0; i < 500; ++i) {
        one.splice(i, 0, 1);
        if (i == 495)
            recent = one.revision();
    }
    QVERIFY(!one.since(start));
    QCOMPARE(one.since(recent),
             Splices(QList<Splice> {{496, 0, 1}, {497, 0, 1}, {498, 0, 1}, {499, 0, 1}}));
}

QTEST_GUILESS_MAIN(TestListEdits)
#include "tst_ListEdits.moc"
