/*
 * Checks when two ProjectPerson values count as the same person, what merging a pair keeps from
 * each side, and how mergedProjectPeople folds a list into its earlier entries. The helper person
 * builds the inputs, and shown turns a merged list into one string that a table row can state.
 */
#include "ProjectPerson.h"

#include <QtTest>

namespace {

// The arguments come in another order than the members: here id precedes url, in the aggregate url
// precedes id.
ProjectPerson person(const QString &name, std::optional<QString> id = std::nullopt,
                     std::optional<QString> url = std::nullopt, const QString &color = {})
{
    return ProjectPerson {name, url, id, color};
}

// "name/id/color" for each person, the id and colour left out when absent.
QString shown(const QList<ProjectPerson> &people)
{
    QStringList texts;
    for (const ProjectPerson &p : people) {
        QString text = p.name;
        // Tests for presence, not for content: an empty id gives 甲/ and an absent one 甲, so the
        // rows can tell them apart.
        if (p.id)
            text += QLatin1Char('/') + *p.id;
        if (!p.avatarColor.isEmpty())
            text += QLatin1Char('/') + p.avatarColor;
        texts << text;
    }
    return texts.join(QStringLiteral(", "));
}

} // namespace

class tst_ProjectPerson : public QObject
{
    Q_OBJECT

private slots:
    void sameAs_data()
    {
        QTest::addColumn<ProjectPerson>("a");
        QTest::addColumn<ProjectPerson>("b");
        QTest::addColumn<bool>("same");
        // Ids are compared without surrounding blanks, and a match is enough whatever the names.
        // The next row shows that equal names are enough too, even with different ids.
        QTest::newRow("same id, other names") << person("甲", " u1 ") << person("乙", "u1") << true;
        QTest::newRow("different ids, same name")
            << person(" 甲", "u1") << person("甲 ", "u2") << true;
        QTest::newRow("blank ids, different names")
            << person("甲", " ") << person("乙", " ") << false;
        QTest::newRow("receiver without name") << person(" ", "u1") << person(" ", "u2") << false;
    }
    void sameAs()
    {
        QFETCH(ProjectPerson, a);
        QFETCH(ProjectPerson, b);
        QFETCH(bool, same);
        QCOMPARE(a.sameAs(b), same);
    }

    void mergedPrefersTheReceiver()
    {
        // The blank id counts as missing, so b's id is taken; name and url are a's own, trimmed.
        const ProjectPerson a
            = person(" 甲 ", QStringLiteral(" "), QStringLiteral(" https://a "), {});
        const ProjectPerson b = person("乙", QStringLiteral(" u2 "), QStringLiteral("https://b"),
                                       QStringLiteral("#fff"));
        const ProjectPerson m = a.merged(b);
        QCOMPARE(m.name, QStringLiteral("甲"));
        QCOMPARE(m.avatarUrl, std::optional<QString>(QStringLiteral("https://a")));
        QCOMPARE(m.id, std::optional<QString>(QStringLiteral("u2")));
        QCOMPARE(m.avatarColor, QStringLiteral("#fff"));
        // With no usable id on either side the result is absent, not a blank string.
        QCOMPARE(person(" ", " ").merged(person(" ")).id, std::nullopt);
    }

    void mergedProjectPeopleKeepsFirstAppearance()
    {
        const QList<ProjectPerson> people = {
            person("甲", "u1"),
            person(" "),
            person("乙", "u2"),
            person("甲", "u9", QStringLiteral("https://a")), // same name: merged into the first
            person("丙", "u2", {}, QStringLiteral("#123")), // same id as 乙
        };
        const QList<ProjectPerson> merged = mergedProjectPeople(people);
        // The nameless entry is dropped and the last two join earlier ones, which leaves two of
        // five. A failed QCOMPARE leaves the test, so at(1) is not reached on a shorter list.
        QCOMPARE(merged.size(), 2);
        QCOMPARE(merged.at(0).name, QStringLiteral("甲"));
        QCOMPARE(merged.at(0).id, std::optional<QString>(QStringLiteral("u1")));
        QCOMPARE(merged.at(0).avatarUrl, std::optional<QString>(QStringLiteral("https://a")));
        QCOMPARE(merged.at(1).name, QStringLiteral("乙"));
        QCOMPARE(merged.at(1).avatarColor, QStringLiteral("#123"));
    }

    // Which earlier entry a person joins when it names one by id and another by name, and
    // entries that learn an id on the way.
    void mergedProjectPeopleJoinsTheFirstSame_data()
    {
        QTest::addColumn<QList<ProjectPerson>>("people");
        QTest::addColumn<QString>("merged");
        // The third person matches 甲 by id and 乙 by name. 甲 stands earlier in the list and gets
        // the colour.
        QTest::newRow("earlier by id before later by name")
            << QList<ProjectPerson> {person("甲", "u1"), person("乙", "u2"),
                                     person("乙", "u1", {}, "#1")}
            << "甲/u1/#1, 乙/u2";
        QTest::newRow("first by name before later by id")
            << QList<ProjectPerson> {person("甲"), person("乙", "u1"), person("甲", "u1", {}, "#1")}
            << "甲/u1/#1, 乙/u1";
        QTest::newRow("an id learnt by merging finds the entry")
            << QList<ProjectPerson> {person("甲"), person("甲", " u1 "),
                                     person("丙", "u1", {}, "#3")}
            << "甲/u1/#3";
        // The third person gives the first entry u1, which 乙 has already. The two entries are not
        // joined, and 丙 goes to the first of them.
        QTest::newRow("a learnt id shared with a later entry: the first wins")
            << QList<ProjectPerson> {person("甲"), person("乙", "u1"), person("甲", "u1"),
                                     person("丙", "u1", {}, "#3")}
            << "甲/u1/#3, 乙/u1";
        // Merging drops a blank id, hence 丙/#3; 丁 is not merged with anyone and keeps its blank id
        // as it came.
        QTest::newRow("padded names and ids, blank ids apart") << QList<ProjectPerson> {
            person(" 甲", " u1"), person("乙 ", "u1 ", {}, "#2"), person("丙", " "),
            person("丁", " "), person("丙 ", {}, {}, "#3")} << "甲/u1/#2, 丙/#3, 丁/ ";
        QTest::newRow("nameless dropped, no id matches a blank one")
            << QList<ProjectPerson> {person(" ", "u1"), person("甲", ""), person("乙", "")}
            << "甲/, 乙/";
    }
    void mergedProjectPeopleJoinsTheFirstSame()
    {
        QFETCH(QList<ProjectPerson>, people);
        QFETCH(QString, merged);
        QCOMPARE(shown(mergedProjectPeople(people)), merged);
    }
};

QTEST_GUILESS_MAIN(tst_ProjectPerson)
#include "tst_ProjectPerson.moc"
