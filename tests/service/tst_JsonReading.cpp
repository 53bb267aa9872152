/*
 * Checks how JSON values of the right and the wrong kind are turned into text, numbers, dates,
 * ids, image addresses and people, and that JsonFields agrees with plain lookups in a QJsonObject.
 * Most tests are tables: a data function lists JSON texts with the expected result, and the test
 * of the same name parses and compares one row at a time. In tables with a QVariant result, an
 * invalid QVariant means that no value is read, which keeps "nothing" apart from an empty text,
 * zero or false.
 */
#include "JsonFields.h"
#include "JsonLiteral.h"
#include "JsonReading.h"
#include "JsonTree.h"
#include "KelvraPerson.h"

#include <QtTest>

// Several slots carry the name of the free function they test and so hide it inside the class.
// Calls to those functions need the leading :: to reach them.
class TestJsonReading : public QObject
{
    Q_OBJECT

private slots:
    void trimming_data();
    void trimming();
    void text();
    void flag_data();
    void flag();
    void typedArrays();
    void jsonInt_data();
    void jsonInt();
    void jsonDate_data();
    void jsonDate();
    void uncheckedDate();
    void jsonTrimmedText_data();
    void jsonTrimmedText();
    void jsonRecordID_data();
    void jsonRecordID();
    void jsonIDList_data();
    void jsonIDList();
    void normalizedImageURL_data();
    void normalizedImageURL();
    void person_data();
    void person();
    void personList_data();
    void personList();
    void fieldsMatchLookups_data();
    void fieldsMatchLookups();
};

void TestJsonReading::trimming_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The plain literals in a QString column are converted from UTF-8 by Qt Test, so they need no
    // QStringLiteral.
    QTest::newRow("blanks and line feed") << QStringLiteral("  two words \n") << "two words";
    QTest::newRow("ideographic and no-break spaces")
        << QStringLiteral("\u3000\u00A0x\u00A0\u3000") << "x";
    // U+0085, the next-line control, counts as white space along with the ASCII controls.
    QTest::newRow("controls") << QStringLiteral("\t\v\f\r\nx\u0085") << "x";
    QTest::newRow("line and paragraph separators") << QStringLiteral("\u2028x\u2029") << "x";
    QTest::newRow("thin and ogham spaces") << QStringLiteral("\u2009\u1680x\u202F") << "x";
    // U+200B and U+FEFF look blank but are not white space in Unicode, so they stay even at the
    // ends.
    QTest::newRow("zero-width space is not white space")
        << QStringLiteral("\u200Bx\uFEFF") << QStringLiteral("\u200Bx\uFEFF");
    QTest::newRow("inner blanks kept")
        << QStringLiteral(" a \u3000 b ") << QStringLiteral("a \u3000 b");
    QTest::newRow("only blanks") << QStringLiteral(" \u3000\n") << "";
}

void TestJsonReading::trimming()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(trimmedText(text), expected);
}

void TestJsonReading::text()
{
    // jsonText leaves the blanks at both ends. Removing them is the work of jsonTrimmedText.
    QCOMPARE(jsonText(jsonLiteral("\" a \"")), QStringLiteral(" a "));
    QCOMPARE(jsonText(jsonLiteral("\"\"")), QString());
    // An empty string is a value that was read, whereas a number or null gives none.
    QVERIFY(jsonText(jsonLiteral("\"\"")).has_value());
    QVERIFY(!jsonText(jsonLiteral("7")));
    QVERIFY(!jsonText(jsonLiteral("null")));
    QVERIFY(!jsonText(jsonLiteral("")));
    // A value of the wrong kind gives an empty object and not an empty optional, so callers can
    // look up members without a check first.
    QCOMPARE(jsonObject(jsonLiteral("[1]")), QJsonObject());
    QCOMPARE(jsonObject(jsonLiteral(R"({"a":1})")).value("a").toInt(), 1);
}

void TestJsonReading::flag_data()
{
    QTest::addColumn<QByteArray>("json");
    // One QVariant column holds the three possible results: true, false and no value.
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("true") << QByteArray("true") << QVariant(true);
    QTest::newRow("false") << QByteArray("false") << QVariant(false);
    QTest::newRow("one") << QByteArray("1") << QVariant(true);
    QTest::newRow("zero") << QByteArray("0") << QVariant(false);
    // The number is compared by value, so 1.0 is the same flag as 1.
    QTest::newRow("one as fraction") << QByteArray("1.0") << QVariant(true);
    // Only 0 and 1 stand for flags among numbers. Any other number gives no value instead of true.
    QTest::newRow("two") << QByteArray("2") << QVariant();
    // Text is not converted, even where it spells a flag.
    QTest::newRow("string true") << QByteArray("\"true\"") << QVariant();
    QTest::newRow("string 1") << QByteArray("\"1\"") << QVariant();
    QTest::newRow("null") << QByteArray("null") << QVariant();
    QTest::newRow("missing") << QByteArray() << QVariant();
}

void TestJsonReading::flag()
{
    QFETCH(QByteArray, json);
    QFETCH(QVariant, expected);
    // optionalVariant turns an empty optional into an invalid QVariant, so a single comparison
    // checks both presence and value.
    QCOMPARE(optionalVariant(jsonFlag(jsonLiteral(json))), expected);
}

void TestJsonReading::typedArrays()
{
    QCOMPARE(jsonStringArray(jsonLiteral(R"(["a",""])")), QStringList({"a", ""}));
    // One element of the wrong kind refuses the whole array. Dropping just that element would hide
    // that the data was not as expected.
    QVERIFY(!jsonStringArray(jsonLiteral(R"(["a",1])")));
    QCOMPARE(jsonStringArray(jsonLiteral("[]")), QStringList());
    // An empty array is read as an empty list, which differs from a refused one.
    QVERIFY(jsonStringArray(jsonLiteral("[]")).has_value());
    QCOMPARE(jsonObjectArray(jsonLiteral(R"([{},{"a":1}])"))->size(), 2);
    // A null among the objects counts as a wrong kind, so the readable {} before it does not save
    // the array.
    QVERIFY(!jsonObjectArray(jsonLiteral(R"([{}, null])")));
    QVERIFY(!jsonObjectArray(jsonLiteral(R"({})")));
    QCOMPARE(jsonNumberArray(jsonLiteral("[1, 2.5]"))->size(), 2);
    QVERIFY(!jsonNumberArray(jsonLiteral(R"([1, "2"])")));
}

void TestJsonReading::jsonInt_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("integer") << QByteArray("7") << QVariant(qint64(7));
    QTest::newRow("whole fraction") << QByteArray("7.0") << QVariant(qint64(7));
    // Fractions are cut towards zero and not rounded: 7.9 gives 7, and the next row gives -7,
    // where rounding down would give -8.
    QTest::newRow("fraction") << QByteArray("7.9") << QVariant(qint64(7));
    QTest::newRow("negative fraction") << QByteArray("-7.9") << QVariant(qint64(-7));
    // A double cannot hold 9223372036854775807 and would round it up to 2^63, outside the range of
    // qint64. The digits must therefore be read as an integer for both ends of the range to come
    // out exactly.
    QTest::newRow("largest") << QByteArray("9223372036854775807")
                             << QVariant(std::numeric_limits<qint64>::max());
    QTest::newRow("smallest") << QByteArray("-9223372036854775808")
                              << QVariant(std::numeric_limits<qint64>::min());
    // A number outside the range gives no value. It is not clamped to the largest qint64.
    QTest::newRow("beyond 64 bits") << QByteArray("12345678901234567890") << QVariant();
    QTest::newRow("far beyond") << QByteArray("-1e300") << QVariant();
    QTest::newRow("digit string") << QByteArray("\"7\"") << QVariant();
    QTest::newRow("bool") << QByteArray("true") << QVariant();
    QTest::newRow("array") << QByteArray("[7]") << QVariant();
    QTest::newRow("null") << QByteArray("null") << QVariant();
    QTest::newRow("missing") << QByteArray() << QVariant();
}

void TestJsonReading::jsonInt()
{
    QFETCH(QByteArray, json);
    QFETCH(QVariant, expected);
    // Without the :: the name would mean this slot, which takes no argument, and the call would
    // not compile.
    QCOMPARE(optionalVariant(::jsonInt(jsonLiteral(json))), expected);
}

void TestJsonReading::jsonDate_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariant>("expectedMilliseconds");
    QTest::newRow("one second") << QByteArray("1000") << QVariant(qint64(1000));
    QTest::newRow("and a half") << QByteArray("1500") << QVariant(qint64(1500));
    // Dates are rounded to the nearest millisecond, unlike jsonInt, which cuts the fraction off:
    // 1500.6 becomes 1501.
    QTest::newRow("fraction rounds to nearest") << QByteArray("1500.6") << QVariant(qint64(1501));
    QTest::newRow("half rounds up") << QByteArray("1500.5") << QVariant(qint64(1501));
    QTest::newRow("recent") << QByteArray("1767225600000") << QVariant(qint64(1767225600000));
    // Zero and negative numbers are not accepted as dates here. uncheckedDate covers the function
    // that does accept them.
    QTest::newRow("zero") << QByteArray("0") << QVariant();
    QTest::newRow("negative") << QByteArray("-5") << QVariant();
    QTest::newRow("digit string") << QByteArray("\"1000\"") << QVariant();
    // Such a number fits a double but not a 64-bit count of milliseconds, so it must be refused
    // before it is converted.
    QTest::newRow("beyond the date range") << QByteArray("1e300") << QVariant();
    QTest::newRow("null") << QByteArray("null") << QVariant();
    QTest::newRow("missing") << QByteArray() << QVariant();
}

void TestJsonReading::jsonDate()
{
    QFETCH(QByteArray, json);
    QFETCH(QVariant, expectedMilliseconds);
    const auto date = ::jsonDate(jsonLiteral(json));
    QCOMPARE(date.has_value(), expectedMilliseconds.isValid());
    if (date) {
        QCOMPARE(date->toMSecsSinceEpoch(), expectedMilliseconds.toLongLong());
        // The same moment in local time would pass the comparison above, so the time specification
        // is checked on its own.
        QCOMPARE(date->timeSpec(), Qt::UTC);
    }
}

// jsonUncheckedDate takes zero and times before 1970, but it still gives nothing for a string or a
// number out of range.
void TestJsonReading::uncheckedDate()
{
    QCOMPARE(jsonUncheckedDate(jsonLiteral("0"))->toMSecsSinceEpoch(), 0);
    QCOMPARE(jsonUncheckedDate(jsonLiteral("-90000"))->toMSecsSinceEpoch(), -90000);
    // How the number is written makes no difference: 1000.0 and 1000 are the same date.
    QCOMPARE(jsonUncheckedDate(jsonLiteral("1000.0")), jsonUncheckedDate(jsonLiteral("1000")));
    QVERIFY(!jsonUncheckedDate(jsonLiteral("\"1000\"")));
    QVERIFY(!jsonUncheckedDate(jsonLiteral("-1e300")));
}

void TestJsonReading::jsonTrimmedText_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("padded words") << QByteArray(R"("  two words \n")") << QVariant("two words");
    // Text made of blanks is trimmed to an empty text but still counts as present.
    QTest::newRow("blanks") << QByteArray(R"("   ")") << QVariant("");
    QTest::newRow("null") << QByteArray("null") << QVariant();
    QTest::newRow("number") << QByteArray("5") << QVariant();
    QTest::newRow("missing") << QByteArray() << QVariant();
}

void TestJsonReading::jsonTrimmedText()
{
    QFETCH(QByteArray, json);
    QFETCH(QVariant, expected);
    const auto text = ::jsonTrimmedText(jsonLiteral(json));
    // Presence is compared apart from the text, because an invalid QVariant also converts to an
    // empty string and the two cases would look alike.
    QCOMPARE(text.has_value(), expected.isValid());
    if (text)
        QCOMPARE(*text, expected.toString());
}

void TestJsonReading::jsonRecordID_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QVariant>("expected");
    // An id is compared as it stands, so its blanks are kept.
    QTest::newRow("string unchanged") << QByteArray(R"(" a ")") << QVariant(" a ");
    // A bare empty string is no id, yet an empty id inside an object is one, as the row "empty id"
    // shows.
    QTest::newRow("empty string") << QByteArray(R"("")") << QVariant();
    QTest::newRow("record_id") << QByteArray(R"({"record_id":"r","id":"i"})") << QVariant("r");
    // The first member that holds a string decides, even an empty one, so "x" is not used.
    QTest::newRow("empty record_id wins")
        << QByteArray(R"({"record_id":"","id":"x"})") << QVariant("");
    // A record_id of another kind is treated as if it were absent, and the search goes on to id.
    QTest::newRow("numeric record_id falls to id")
        << QByteArray(R"({"record_id":5,"id":"i"})") << QVariant("i");
    QTest::newRow("empty id") << QByteArray(R"({"id":""})") << QVariant("");
    QTest::newRow("numeric id") << QByteArray(R"({"id":3})") << QVariant();
    QTest::newRow("number") << QByteArray("3") << QVariant();
    QTest::newRow("missing") << QByteArray() << QVariant();
}

void TestJsonReading::jsonRecordID()
{
    QFETCH(QByteArray, json);
    QFETCH(QVariant, expected);
    const auto id = ::jsonRecordID(jsonLiteral(json));
    QCOMPARE(id.has_value(), expected.isValid());
    if (id)
        QCOMPARE(*id, expected.toString());
}

void TestJsonReading::jsonIDList_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("expected");
    // The order of the list is kept and repeated ids are not merged, so the result may be shorter
    // than the input only because of elements without an id.
    QTest::newRow("strings, empties dropped, duplicates kept")
        << QByteArray(R"(["a","","b","a"])") << QStringList {"a", "b", "a"};
    QTest::newRow("strings unchanged") << QByteArray(R"([" a "])") << QStringList {" a "};
    QTest::newRow("single string") << QByteArray(R"("x")") << QStringList {"x"};
    QTest::newRow("empty string") << QByteArray(R"("")") << QStringList();
    // Of the six elements, "a" and the two objects with text ids give a, r and i. The number, the
    // object with a numeric id and the empty string are passed over, and they do not refuse the
    // whole list as in jsonStringArray.
    QTest::newRow("mixed elements")
        << QByteArray(R"(["a",{"record_id":"r"},{"id":"i"},3,{"id":4},""])")
        << QStringList {"a", "r", "i"};
    // This follows from jsonRecordID, which gives an empty but present id for {"id":""}.
    QTest::newRow("objects with empty ids keep them")
        << QByteArray(R"([{"id":""},{"id":"b"}])") << QStringList {"", "b"};
    // A lone string is taken as a list of one, but a lone object is not.
    QTest::newRow("lone object") << QByteArray(R"({"id":"a"})") << QStringList();
    QTest::newRow("number") << QByteArray("3") << QStringList();
    QTest::newRow("null") << QByteArray("null") << QStringList();
    QTest::newRow("missing") << QByteArray() << QStringList();
}

void TestJsonReading::jsonIDList()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, expected);
    QCOMPARE(::jsonIDList(jsonLiteral(json)), expected);
}

void TestJsonReading::normalizedImageURL_data()
{
    // The input is a QVariant too, because the function takes an optional text and one row passes
    // none.
    QTest::addColumn<QVariant>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("absent") << QVariant() << QVariant();
    // The blanks have to go first, or the text would not start with the two slashes that get
    // https: put in front.
    QTest::newRow("protocol-relative padded")
        << QVariant(" //cdn.example.com/a.png \n") << QVariant("https://cdn.example.com/a.png");
    // Plain http is changed to https and the rest of the address stays as it is.
    QTest::newRow("http") << QVariant("http://x.com/a.png") << QVariant("https://x.com/a.png");
    QTest::newRow("https") << QVariant("https://x.com/a.png") << QVariant("https://x.com/a.png");
    QTest::newRow("inline image") << QVariant(" data:image/png;base64,AAAA ")
                                  << QVariant("data:image/png;base64,AAAA");
    QTest::newRow("bare path") << QVariant("/a.png") << QVariant();
    QTest::newRow("other scheme") << QVariant("ftp://x.com/a.png") << QVariant();
    // Prefixes are matched with regard to case, so an upper-case scheme is refused like an unknown
    // one.
    QTest::newRow("upper-case scheme") << QVariant("HTTPS://x.com/a.png") << QVariant();
    QTest::newRow("upper-case inline") << QVariant("DATA:image/png;base64,AA") << QVariant();
    QTest::newRow("empty") << QVariant("") << QVariant();
    // The ideographic space is trimmed as well, which leaves nothing to use as an address.
    QTest::newRow("blank") << QVariant(" \u3000") << QVariant();
}

void TestJsonReading::normalizedImageURL()
{
    QFETCH(QVariant, text);
    QFETCH(QVariant, expected);
    // An invalid QVariant becomes an empty optional. Converting it straight to text would pass an
    // empty string and test the wrong case.
    const std::optional<QString> input
        = text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt;
    const auto url = ::normalizedImageURL(input);
    QCOMPARE(url.has_value(), expected.isValid());
    if (url)
        QCOMPARE(*url, expected.toString());
}

void TestJsonReading::person_data()
{
    QTest::addColumn<QByteArray>("json");
    // Where this is false no person comes out, and the test stops before it looks at the columns
    // after it.
    QTest::addColumn<bool>("read");
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("avatarUrl");
    QTest::addColumn<QString>("avatarColor");
    QTest::addColumn<QString>("profileId");

    QTest::newRow("padded name only")
        << QByteArray(R"({"name":"  林晓 \n"})") << true << QVariant() << "林晓" << QVariant() << ""
        << "";
    // Either a name or an id is enough for a person, so a missing name is left empty.
    QTest::newRow("id only") << QByteArray(R"({"id":"u1"})") << true << QVariant("u1") << ""
                             << QVariant() << ""
                             << "";
    // The name is trimmed but the id is not, since changed blanks would make it a different id.
    QTest::newRow("id kept untrimmed") << QByteArray(R"({"id":" u1 ","name":"a"})") << true
                                       << QVariant(" u1 ") << "a" << QVariant() << ""
                                       << "";
    // A name of blanks and an empty id count as neither, so nothing is read.
    QTest::newRow("blank name, empty id")
        << QByteArray(R"({"name":"  ","id":""})") << false << QVariant() << "" << QVariant() << ""
        << "";
    QTest::newRow("empty object") << QByteArray("{}") << false << QVariant() << "" << QVariant()
                                  << ""
                                  << "";
    QTest::newRow("numeric id and no name")
        << QByteArray(R"({"id":7})") << false << QVariant() << "" << QVariant() << ""
        << "";
    // A member of the wrong kind counts as absent, so the second spelling is tried.
    QTest::newRow("avatarUrl number passes to avatar_url")
        << QByteArray(R"({"name":"a","avatarUrl":5,"avatar_url":"//x.com/a.png"})") << true
        << QVariant() << "a" << QVariant("https://x.com/a.png") << ""
        << "";
    QTest::newRow("avatarUrl preferred")
        << QByteArray(R"({"name":"a","avatarUrl":"https://a/1","avatar_url":"https://b/2"})")
        << true << QVariant() << "a" << QVariant("https://a/1") << ""
        << "";
    // Here avatarUrl is a string, so it is chosen before its address is judged. The ftp scheme
    // then leaves the person without a picture, although avatar_url would have worked.
    QTest::newRow("unusable avatarUrl is not replaced by avatar_url")
        << QByteArray(R"({"name":"a","avatarUrl":"ftp://a/1","avatar_url":"https://b/2"})") << true
        << QVariant() << "a" << QVariant() << ""
        << "";
    // Colour and profile id keep their blanks, in contrast to the name.
    QTest::newRow("colour and profile as sent")
        << QByteArray(R"({"name":"a","avatarColor":" #F00 ","profileId":" p "})") << true
        << QVariant() << "a" << QVariant() << " #F00 "
        << " p ";
    // These two fields have no state for "absent": a number or null leaves them as empty strings.
    QTest::newRow("colour of wrong kind")
        << QByteArray(R"({"name":"a","avatarColor":1,"profileId":null})") << true << QVariant()
        << "a" << QVariant() << ""
        << "";
}

void TestJsonReading::person()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, read);
    const auto person = KelvraPerson::fromJson(jsonObjectLiteral(json));
    // A failed comparison ends the test here, so the person is not used below unless its presence
    // is as expected.
    QCOMPARE(person.has_value(), read);
    if (!person)
        return;
    QFETCH(QVariant, id);
    QFETCH(QString, name);
    QFETCH(QVariant, avatarUrl);
    QFETCH(QString, avatarColor);
    QFETCH(QString, profileId);
    QCOMPARE(optionalVariant(person->id), id);
    QCOMPARE(person->name, name);
    QCOMPARE(optionalVariant(person->avatarUrl), avatarUrl);
    QCOMPARE(person->avatarColor, avatarColor);
    QCOMPARE(person->profileId, profileId);
}

void TestJsonReading::personList_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("names");
    // A bare string is read as the name of one person and is trimmed like a name in an object.
    QTest::newRow("padded string") << QByteArray(R"("  王浩 ")") << QStringList {"王浩"};
    QTest::newRow("blank string") << QByteArray(R"(" \n ")") << QStringList();
    // The object with the empty name has no id either, so it is left out while its neighbours stay
    // in order.
    QTest::newRow("array drops unreadable objects")
        << QByteArray(R"([{"name":"a"},{"name":""},{"name":"b","id":"2"}])")
        << QStringList {"a", "b"};
    // One string among the objects empties the whole list, even though {"name":"a"} could be read.
    // Only unreadable objects are skipped one by one.
    QTest::newRow("object and string") << QByteArray(R"([{"name":"a"},"b"])") << QStringList();
    QTest::newRow("array of strings") << QByteArray(R"(["a","b"])") << QStringList();
    QTest::newRow("single object") << QByteArray(R"({"name":"a"})") << QStringList {"a"};
    QTest::newRow("single unreadable object") << QByteArray(R"({"name":" "})") << QStringList();
    QTest::newRow("empty array") << QByteArray("[]") << QStringList();
    QTest::newRow("number") << QByteArray("3") << QStringList();
    QTest::newRow("null") << QByteArray("null") << QStringList();
    QTest::newRow("missing") << QByteArray() << QStringList();
}

void TestJsonReading::personList()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, names);
    const QList<KelvraPerson> people = KelvraPerson::list(jsonLiteral(json));
    QStringList read;
    for (const KelvraPerson &person : people)
        read << person.name;
    QCOMPARE(read, names);
    // For a person made from a bare string the name alone is not enough: every other field must
    // have been left empty.
    if (json.startsWith('"') && !people.isEmpty()) {
        const KelvraPerson expected {std::nullopt, names.first(), std::nullopt, {}, {}};
        QCOMPARE(people.first(), expected);
    }
}

// Reading the asked-for members in one pass gives what a lookup per key gives.
void TestJsonReading::fieldsMatchLookups_data()
{
    // The plain literals reach the table as QString, so the column has that type and the test
    // converts the text back to UTF-8.
    QTest::addColumn<QString>("json");
    QTest::newRow("every key") << R"({"id":"a","name":"N","avatarUrl":"u","seq":3})";
    QTest::newRow("none of the keys") << R"({"other":1,"zzz":2,"AAA":3})";
    // Unknown keys sort before, between and after the wanted ones. "Name" differs from "name" by
    // case alone and must not be taken for it.
    QTest::newRow("extra keys around and between")
        << R"({"0":0,"avatar":1,"avatarUrlX":2,"id":"a","ida":4,"zz":5,"Name":6,"seq":7})";
    // Slot 2, which is id, must give "b", the later of the two values.
    QTest::newRow("a repeated key keeps the last") << R"({"id":"a","seq":1,"id":"b"})";
    // The null under seq must come back as null, not as undefined, which is what an absent key
    // gives.
    QTest::newRow("keys beyond ASCII") << R"({"é":1,"name":"n","名":2,"seq":null})";
    // The keys "i", "nam" and "se" begin like id, name and seq, so a comparison that stopped at
    // the shorter length would match them by mistake.
    QTest::newRow("prefixes of the keys") << R"({"":1,"i":2,"nam":3,"se":4})";
    QTest::newRow("empty object") << "{}";
    // Names of one length with the same first, middle and last bytes fall on one place.
    QTest::newRow("names alike but for bytes between")
        << R"({"aQbQc":1,"aZbWc":2,"aXbYc":3,"aXbYd":4})";
}

void TestJsonReading::fieldsMatchLookups()
{
    QFETCH(QString, json);
    // The place of a key in this list is its slot number in JsonFields. The names below must keep
    // the same order, because one index is used for both. The keys are built once and serve all
    // rows.
    static const JsonFields::Keys keys {"seq", "name", "id", "avatarUrl", "zz", "aXbYc", "aZbWc"};
    const QStringList names {"seq", "name", "id", "avatarUrl", "zz", "aXbYc", "aZbWc"};
    const QJsonObject object = jsonObjectLiteral(json.toUtf8());
    // The received text as it stands, and Qt's object written out again, in its own order.
    const auto received = JsonTree::parseObject(json.toUtf8());
    // Ends the test if the text was not parsed, before the result is dereferenced in the loop.
    QVERIFY(received);
    for (const JsonTree &tree : {*received, JsonTree::fromObject(object)}) {
        const JsonFields fields(tree.root(), keys);
        // Slots without a matching key are compared too: they must give undefined, just as
        // QJsonObject does for a missing key.
        for (qsizetype slot = 0; slot < names.size(); ++slot)
            QCOMPARE(fields[slot].toJsonValue(), object.value(names.at(slot)));
    }
}

QTEST_GUILESS_MAIN(TestJsonReading)
#include "tst_JsonReading.moc"
