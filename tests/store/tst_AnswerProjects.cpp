/*
 * Checks how AnswerProjects::of turns a ProjectsReply into project lists. Every data row gives the
 * reply's items, an optional catalogue and its choices; the test builds the reply, reads it once,
 * and compares the repeat positions with the lists that catalog(), linking() and ownChoices give.
 * Projects are compared by id and customer, enough to tell which of two records of one id came
 * through. A separate test reads a reply marked unavailable.
 */
#include "AnswerProjects.h"
#include "ProjectsReply.h"

#include <QtTest>

namespace {

// A record of `id` and `name`; a `customer` tells two records of one id apart.
KelvraProjectRecord record(const QString &id, const QString &name = {},
                           const QString &customer = {})
{
    KelvraProjectRecord made;
    made.id = id;
    // Without a name the record gets one built from its id, so two records made from the same id
    // alone are equal in content and count as repeats.
    made.name = name.isEmpty() ? QStringLiteral("项目 ") + id : name;
    if (!customer.isEmpty())
        made.customer = customer;
    return made;
}

// Each project as its id and customer.
QStringList keysOf(const QList<AccountProject> &projects)
{
    // Order and duplicates are kept, so comparing two such lists checks both. A record without a
    // customer ends in a bare slash, as in "a/".
    QStringList names;
    for (const AccountProject &project : projects)
        names << project.id + QLatin1Char('/') + project.customer;
    return names;
}

using Records = QList<KelvraProjectRecord>;
using Positions = QList<qsizetype>;

} // namespace

class TestAnswerProjects : public QObject
{
    Q_OBJECT

private slots:
    void recordsStandForTheItemsTheyRepeat_data();
    void recordsStandForTheItemsTheyRepeat();
    void unavailableAnswerHoldsNoProjects();
};

void TestAnswerProjects::recordsStandForTheItemsTheyRepeat_data()
{
    QTest::addColumn<Records>("items");
    // Absent: the answer has no catalogue, and the reply shares its items' list.
    QTest::addColumn<std::optional<Records>>("catalog");
    QTest::addColumn<Records>("choices");
    // One entry per catalogue record: the position of the item it repeats, or -1 when no item
    // equals it. Empty when the answer has no catalogue.
    QTest::addColumn<Positions>("catalogRepeats");
    // The same for the choices, which are matched against the items and not against the catalogue.
    QTest::addColumn<Positions>("choiceRepeats");
    QTest::addColumn<QStringList>("catalogue");
    // The catalogue's projects if it has any, otherwise the items.
    QTest::addColumn<QStringList>("linking");
    // Just the choices whose repeat position is -1.
    QTest::addColumn<QStringList>("ownChoices");

    const Records abc {record("a"), record("b"), record("c")};
    const QStringList abcNames {"a/", "b/", "c/"};
    // Choice c sits at position 2 of the items and a at position 0, hence {2, 0} and no choice of
    // its own.
    QTest::newRow("no catalogue, choices among the items")
        << abc << std::optional<Records>() << Records {record("c"), record("a")} << Positions {}
        << Positions {2, 0} << abcNames << abcNames << QStringList {};
    // Only b is an item. The choice c is in the catalogue, yet it gets -1 and stays an own choice.
    QTest::newRow("a catalogue of repeats and records of its own")
        << Records {record("b")}
        << std::optional<Records>(Records {record("a"), record("b"), record("c")})
        << Records {record("b"), record("c")} << Positions {-1, 0, -1} << Positions {0, -1}
        << QStringList {"a/", "b/", "c/"} << QStringList {"a/", "b/", "c/"} << QStringList {"c/"};
    // The same id with other content is a record of its own.
    QTest::newRow("one id, other content")
        << Records {record("a", {}, "甲")}
        << std::optional<Records>(Records {record("a", {}, "乙")})
        << Records {record("a", {}, "丙"), record("a", {}, "甲")} << Positions {-1}
        << Positions {-1, 0} << QStringList {"a/乙"} << QStringList {"a/乙"}
        << QStringList {"a/丙"};
    // A repeated id stands for its first item.
    QTest::newRow("items of one id")
        << Records {record("a"), record("a")} << std::optional<Records>() << Records {record("a")}
        << Positions {} << Positions {0} << QStringList {"a/", "a/"} << QStringList {"a/", "a/"}
        << QStringList {};
    // An empty catalogue links the tasks to the items.
    QTest::newRow("an empty catalogue")
        << abc << std::optional<Records>(Records {}) << Records {} << Positions {} << Positions {}
        << QStringList {} << abcNames << QStringList {};
}

void TestAnswerProjects::recordsStandForTheItemsTheyRepeat()
{
    QFETCH(Records, items);
    QFETCH(std::optional<Records>, catalog);
    QFETCH(Records, choices);
    QFETCH(Positions, catalogRepeats);
    QFETCH(Positions, choiceRepeats);
    QFETCH(QStringList, catalogue);
    QFETCH(QStringList, linking);
    QFETCH(QStringList, ownChoices);

    ProjectsReply reply;
    reply.items = items;
    // QList shares its data on assignment, so without a catalogue both lists point at one buffer.
    // The items must be set before this line, and a write to either list afterwards would detach
    // it and end the sharing.
    reply.catalog = catalog ? *catalog : reply.items;
    reply.choices = choices;
    reply.pendingCooperationCount = 4;
    reply.customerTypesAvailable = false;
    reply.answerDigest = AnswerDigest::of("{}");
    const AnswerProjects read = AnswerProjects::of(reply);

    QCOMPARE(read.catalogIsItems, !catalog.has_value());
    QCOMPARE(read.catalogRepeats, catalogRepeats);
    QCOMPARE(read.choiceRepeats, choiceRepeats);
    QCOMPARE(keysOf(read.items).size(), items.size());
    QCOMPARE(keysOf(read.catalog()), catalogue);
    QCOMPARE(keysOf(read.linking()), linking);
    QCOMPARE(keysOf(read.ownChoices), ownChoices);
    QCOMPARE(read.pendingCooperationCount, std::optional<qint64>(4));
    QVERIFY(!read.customerTypesAvailable);
    QCOMPARE(read.answerDigest, reply.answerDigest);
}

void TestAnswerProjects::unavailableAnswerHoldsNoProjects()
{
    ProjectsReply reply;
    // Only the flag is set; the lists keep their defaults, and reading them must give empty lists.
    reply.unavailable = true;
    const AnswerProjects read = AnswerProjects::of(reply);
    QVERIFY(read.unavailable);
    QVERIFY(read.items.isEmpty());
    QVERIFY(read.catalog().isEmpty());
    QVERIFY(read.linking().isEmpty());
    QVERIFY(read.choiceRepeats.isEmpty());
}

QTEST_GUILESS_MAIN(TestAnswerProjects)
#include "tst_AnswerProjects.moc"
