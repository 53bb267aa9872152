/*
 * Feeds lists of row keys to an order keeper and checks the positions it returns. The first list
 * fixes the order, later lists are fitted to it, and reset() forgets it. Results are indexes into
 * the list just passed, so each is mapped back to keys before comparing.
 */
#include "StableOrder.h"

#include <QtTest>

// Rows keep the order they were first shown in while the view is open.
class tst_StableOrder : public QObject
{
    Q_OBJECT

private slots:
    void arrange_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("again");
        QTest::addColumn<QStringList>("shown"); // `again` in the order shown
        QTest::newRow("same order") << QStringList {"a", "b", "c"} << QStringList {"a", "b", "c"}
                                    << QStringList {"a", "b", "c"};
        QTest::newRow("reordered answer keeps the rows still")
            << QStringList {"099", "031", "zheng"} << QStringList {"031", "zheng", "099"}
            << QStringList {"099", "031", "zheng"};
        // After "a, b", the list "b, new, a" yields the positions 1, 2, 0: the unknown key first,
        // then the known ones in their old order.
        QTest::newRow("a new row comes first")
            << QStringList {"a", "b"} << QStringList {"b", "new", "a"}
            << QStringList {"new", "a", "b"};
        QTest::newRow("a row gone") << QStringList {"a", "b", "c"} << QStringList {"c", "a"}
                                    << QStringList {"a", "c"};
        QTest::newRow("repeated keys stay together")
            << QStringList {"a", "b"} << QStringList {"b", "a", "b"}
            << QStringList {"a", "b", "b"};
        QTest::newRow("empty") << QStringList {"a"} << QStringList() << QStringList();
    }
    void arrange()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, again);
        QFETCH(QStringList, shown);
        StableOrder order;
        const QList<qsizetype> initial = order.arrange(first);
        QStringList firstShown;
        for (const qsizetype position : initial)
            firstShown << first.at(position);
        QCOMPARE(firstShown, first);
        QStringList arranged;
        for (const qsizetype position : order.arrange(again))
            arranged << again.at(position);
        QCOMPARE(arranged, shown);
        // Closed and opened again: the list as it comes.
        order.reset();
        QStringList fresh;
        for (const qsizetype position : order.arrange(again))
            fresh << again.at(position);
        QStringList distinct = again;
        // removeDuplicates() returns how many keys it removed. A list with repeats is left out
        // here, since grouping equal keys may change its order even when fresh.
        if (distinct.removeDuplicates() == 0)
            QCOMPARE(fresh, again);
    }
};

// No widgets are involved, so a core application is enough.
QTEST_GUILESS_MAIN(tst_StableOrder)
#include "tst_StableOrder.moc"
