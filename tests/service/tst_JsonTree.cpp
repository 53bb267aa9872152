/*
 * Checks that JSON text and Qt's own JSON values, once turned into a JsonTree, read back as Qt
 * reads them. Text has two ways in: parseObject gives a tree or nothing, while fromJson gives a
 * tree for any text, with Qt's reading where parseObject refuses it and an empty object where Qt
 * gives no object either. The three parse tables follow that split, with qtObject supplying the
 * expected reading and shape writing both sides as strings to compare. Further tests cover the
 * parser kept between calls, reading through nodes, content hashes and the room strings take.
 * Nodes read from their tree, so a test keeps the tree alive for as long as it uses one.
 */
#include "JsonDomReader.h"
#include "JsonTree.h"
#include "JsonTreeDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>
#include <QtTest>

namespace {

// A value written out with the kind Qt keeps for each number, which QJsonValue's equality hides
// (1 and 1.0 compare equal).
QString shape(const QJsonValue &value)
{
    switch (value.type()) {
    // The type name comes first, so one number kept as an integer and as a double gives two
    // different strings. Seventeen significant digits tell any two doubles apart: 0.1 is written
    // as 0.10000000000000001.
    case QJsonValue::Double:
        return QStringLiteral("%1(%2)").arg(QString::fromLatin1(value.toVariant().typeName()),
                                            QString::number(value.toDouble(), 'g', 17));
    case QJsonValue::String:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QJsonValue::Array: {
        QStringList parts;
        for (const QJsonValue element : value.toArray())
            parts << shape(element);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case QJsonValue::Object: {
        QStringList parts;
        // Held in a variable because begin() and end() must come from the same object; two calls
        // of toObject() would give iterators of two objects.
        const QJsonObject object = value.toObject();
        // Qt hands members out in the order of their keys, so the order in the text does not reach
        // the string and two readings differ only by content.
        for (auto it = object.begin(); it != object.end(); ++it)
            parts << it.key() + QLatin1Char(':') + shape(it.value());
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    default:
        return QString::number(int(value.type()));
    }
}

// The whole tree as Qt's value; the tree lives through the call.
QJsonValue valueOf(const JsonTree &tree)
{
    return tree.root().toJsonValue();
}

// An empty result has three causes: the text is {}, Qt refuses it, or it is valid JSON whose top
// is not an object, since object() is then empty. A test that needs a real reading has to check
// for members itself.
QJsonObject qtObject(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    return error.error == QJsonParseError::NoError ? document.object() : QJsonObject();
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data runs before the test
// it is named after and fills the table, and the test then runs once for each row.
class TestJsonTree : public QObject
{
    Q_OBJECT

private slots:
    void readsAsQtReads_data();
    void readsAsQtReads();
    void leavesOddTextToQt_data();
    void leavesOddTextToQt();
    void refusedTextIsAnEmptyObject_data();
    void refusedTextIsAnEmptyObject();
    void loneSurrogatesReadAsQtReads();
    void answersOfAnySizeRead();
    void releasedParserKeepsItsLimits();
    void nodesReadAsQtValues();
    void qtValuesMakeTrees();
    void contentHashFollowsTheValue_data();
    void contentHashFollowsTheValue();
    void textsHoldNoRoomBeyondThemselves_data();
    void textsHoldNoRoomBeyondThemselves();
};

// Rows here must be taken by parseObject itself; text that only Qt's parser takes belongs in
// leavesOddTextToQt_data.
void TestJsonTree::readsAsQtReads_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("empty") << QByteArray("{}");
    QTest::newRow("white space around and inside") << QByteArray(" \r\n\t{ \"a\" : [ 1 , {} ] }\n");
    QTest::newRow("literals") << QByteArray(R"({"t":true,"f":false,"n":null})");
    // 9007199254740993 is 2^53 + 1, which no double can hold, and the last two values are the ends
    // of the signed 64-bit range.
    QTest::newRow("whole numbers")
        << QByteArray(R"({"a":0,"b":-0,"c":9007199254740993,"d":-9223372036854775808,)"
                      R"("e":9223372036854775807})");
    // Runs from 2^63, one past the largest signed value, to 2^64 - 1, the largest unsigned one.
    // One more, 2^64, is a row in leavesOddTextToQt_data.
    QTest::newRow("2^63 and above are doubles")
        << QByteArray(R"({"a":9223372036854775808,"b":12345678901234567890,)"
                      R"("c":18446744073709551615})");
    // 9.2e18 and 9.3e18 lie on either side of 2^63, about 9.223e18. 1e-310 and 4.9e-324 are
    // subnormal, the latter the smallest double above zero.
    QTest::newRow("fractions and exponents")
        << QByteArray(R"({"a":1.5,"b":-0.25,"c":1e2,"d":1.0,"e":2.5E-3,"f":1e300,"g":1e-310,)"
                      R"("i":9.2e18,"j":9.3e18,"k":0.1,"l":4.9e-324,"m":-9223372036854775808.0})");
    // Zeros without a negative exponent are taken, as is 2.5E-3 without a zero in the row before.
    // The "e-" and "-1" in the string must not count as an exponent; a zero beside a real one is
    // left to Qt, as a row of leavesOddTextToQt_data shows.
    QTest::newRow("zeros written with a fraction or an exponent")
        << QByteArray(R"({"a":0.0,"b":-0e5,"h":-0.0,"c":0E+2,"d":0.000,"e":"e-mail, x-1"})");
    QTest::newRow("U+FEFF inside a string")
        << QByteArray("{\"a\":\"x\xEF\xBB\xBF\",\"b\":\"y\\ufeff\"}");
    QTest::newRow("escapes") << QByteArray(
        R"({"a":"\"\\\/\b\f\n\r\t","b":"\u0041\u00e9\u4e2d","c":"\u0000x"})");
    QTest::newRow("surrogate pair") << QByteArray(R"({"a":"\ud83d\ude00 ok"})");
    QTest::newRow("text beyond ASCII") << QByteArray("{\"名\":\"任务·脚本 ✓ 😀\",\"é\":\"ü\"}");
    QTest::newRow("escaped names") << QByteArray(R"({"\u0069d":"x","a\nb":1})");
    // The expected reading is "b" for id and [2] for n, though the two names alternate in the
    // text.
    QTest::newRow("repeated names keep the last")
        << QByteArray(R"({"id":"a","n":1,"id":"b","n":[2]})");
    QTest::newRow("nested") << QByteArray(
        R"({"a":[[],[[]],{"b":{"c":[1,"2",null,{"d":false}]}}],"e":{}})");
}

void TestJsonTree::readsAsQtReads()
{
    QFETCH(QByteArray, json);
    const QJsonObject expected = qtObject(json);
    const auto tree = JsonTree::parseObject(json);
    QVERIFY(tree);
    QCOMPARE(shape(tree->root().toJsonValue()), shape(expected));
    // fromJson must agree with parseObject on text that parseObject takes, so a caller sees no
    // difference between the two ways in.
    QCOMPARE(shape(valueOf(JsonTree::fromJson(json))), shape(expected));
    // Qt's object written out again reads back the same.
    QCOMPARE(shape(valueOf(JsonTree::fromObject(expected))), shape(expected));

    // The list of values is made with room for what the parse found, neither grown nor trimmed:
    // simdjson's tape holds two words for each number and each array or object, one for any
    // other value, so the room is the values and one more for each of those.
    const auto document = JsonDomReader::readObject(json);
    QVERIFY(document);
    // Counts the entries that take two words. Five entries, say an object, an array, two integers
    // and a string, give 4, so the expected capacity is 5 + 4 = 9.
    qsizetype wide = 0;
    for (const JsonNode::Document::Entry &entry : document->entries) {
        switch (entry.kind) {
        case JsonNode::Document::Integer:
        case JsonNode::Document::Double:
        case JsonNode::Document::Array:
        case JsonNode::Document::Object:
            ++wide;
            break;
        default:
            break;
        }
    }
    QCOMPARE(qsizetype(document->entries.capacity()), qsizetype(document->entries.size()) + wide);
}

// Text that Qt's parser takes though simdjson refuses it or might read it otherwise: text that
// is not strict JSON, numbers beyond 64 bits, unpaired surrogates, a leading U+FEFF.
void TestJsonTree::leavesOddTextToQt_data()
{
    // Each row needs at least one member once Qt has read it, as the test takes an empty object
    // for a refusal.
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\"a\":1}");
    // A \x escape in C++ runs on over every hex digit that follows, so the character after it has
    // to be something else, as y is here.
    QTest::newRow("control character in a string") << QByteArray("{\"a\":\"x\x01y\"}");
    // The member "b" shows that reading goes on after the odd value; the row with the unknown
    // escape does the same.
    QTest::newRow("number ending in a point") << QByteArray(R"({"a":1.,"b":"kept"})");
    QTest::newRow("unknown escape") << QByteArray(R"({"a":"\x","b":"kept"})");
    // The first two values are one step outside the 64-bit ranges: -2^63 - 1 and 2^64.
    QTest::newRow("beyond 64 bits")
        << QByteArray(R"({"a":-9223372036854775809,"b":18446744073709551616,)"
                      R"("c":123456789012345678901234})");
    QTest::newRow("raw tab and line break in a string") << QByteArray("{\"a\":\"x\ty\nz\"}");
    QTest::newRow("zero beside a negative exponent") << QByteArray(R"({"a":0.0,"b":2.5e-3})");
    QTest::newRow("lone high surrogate") << QByteArray(R"({"a":"\ud800x"})");
    QTest::newRow("lone low surrogate") << QByteArray(R"({"a":"\udc00"})");
    QTest::newRow("high surrogate before another escape") << QByteArray(R"({"a":"\ud800\u0041"})");
    QTest::newRow("lone surrogate in a name") << QByteArray(R"({"\udbff":1})");
    QTest::newRow("escaped U+FEFF leading a string") << QByteArray(R"({"a":"\ufeffx"})");
    QTest::newRow("U+FEFF leading a string") << QByteArray("{\"a\":\"\xEF\xBB\xBFx\"}");
    QTest::newRow("U+FEFF leading a string with an escape")
        << QByteArray("{\"a\":\"\xEF\xBB\xBFy\\n\"}");
    QTest::newRow("U+FEFF leading a name") << QByteArray("{\"\xEF\xBB\xBF\":1,\"\\ufeff\":2}");
    // The object and 1010 arrays make 1011 levels: past a thousand, yet within the 1024 that Qt's
    // parser takes. Many more brackets would make Qt refuse the text too.
    QTest::newRow("deeper than a thousand levels")
        << QByteArray("{\"a\":" + QByteArray(1010, '[') + QByteArray(1010, ']') + "}");
}

void TestJsonTree::leavesOddTextToQt()
{
    QFETCH(QByteArray, json);
    QVERIFY(!JsonTree::parseObject(json));
    const QJsonObject expected = qtObject(json);
    // qtObject answers a failed parse with an empty object, as fromJson does. Without this check a
    // row that Qt refuses would pass by comparing two empty objects.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(shape(valueOf(JsonTree::fromJson(json))), shape(expected));
}

void TestJsonTree::refusedTextIsAnEmptyObject_data()
{
    // In these rows neither parser gives an object. The array and the string are valid JSON, but
    // only an object is accepted at the top.
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("an array") << QByteArray("[1,2]");
    QTest::newRow("a string") << QByteArray(R"("x")");
    QTest::newRow("cut short") << QByteArray(R"({"a":[1,2)");
    QTest::newRow("trailing comma") << QByteArray(R"({"a":1,})");
    QTest::newRow("garbage after") << QByteArray(R"({"a":1} x)");
    QTest::newRow("leading zero") << QByteArray(R"({"a":01})");
    QTest::newRow("bare minus") << QByteArray(R"({"a":-})");
    QTest::newRow("beyond a double") << QByteArray(R"({"a":1e400})");
    // 1e-400 is far below the smallest double, 4.9e-324, and would round to zero. The text has to
    // be refused, not read as 0.
    QTest::newRow("too small for a double") << QByteArray(R"({"a":1e-400})");
    // The 330 zeros before the 1 make this 1e-331, again too small for a double, but with no
    // exponent in the text to show it.
    QTest::newRow("too small for a double without exponent")
        << QByteArray(R"({"a":0.)" + QByteArray(330, '0') + "1}");
    QTest::newRow("short unicode escape") << QByteArray(R"({"a":"\u12"})");
    // ED A0 80 would be the surrogate U+D800 in three bytes, which UTF-8 forbids. The next rows
    // hold a slash spread over two bytes and a three-byte character without its last byte.
    QTest::newRow("encoded surrogate") << QByteArray("{\"a\":\"\xED\xA0\x80\"}");
    QTest::newRow("overlong encoding") << QByteArray("{\"a\":\"\xC0\xAF\"}");
    QTest::newRow("cut sequence") << QByteArray("{\"a\":\"\xE4\xB8\"}");
    QTest::newRow("misspelt literal") << QByteArray(R"({"a":tru})");
    QTest::newRow("name without quotes") << QByteArray(R"({a:1})");
}

void TestJsonTree::refusedTextIsAnEmptyObject()
{
    QFETCH(QByteArray, json);
    QVERIFY(!JsonTree::parseObject(json));
    const JsonTree tree = JsonTree::fromJson(json);
    const JsonNode root = tree.root();
    // The root is an object even where the text was an array or a string, so callers of fromJson
    // can look up members without checking for failure first.
    QVERIFY(root.isObject());
    QCOMPARE(root.size(), 0);
    QCOMPARE(root.toJsonValue(), QJsonValue(QJsonObject()));
}

// Unpaired surrogates and a leading U+FEFF read as Qt reads them, from the text and from Qt's
// own values.
void TestJsonTree::loneSurrogatesReadAsQtReads()
{
    const QByteArray json
        = "{\"a\":\"\\ud800x\",\"b\":\"\\udc00\",\"c\":\"\\ud800\\u0041\",\"\\udbff\":1,"
          "\"e\":\"\\ufeffx\",\"f\":\"\xEF\xBB\xBFy\\n\"}";
    const QJsonObject expected = qtObject(json);
    // Pins Qt's own reading first: the surrogate and the U+FEFF must still be in the expected
    // value. Otherwise the comparisons below could agree on a text that had lost them.
    QCOMPARE(expected.value(QLatin1String("a")).toString(), QString(QChar(0xD800)) + u'x');
    QCOMPARE(expected.value(QLatin1String("e")).toString(), QString(QChar(0xFEFF)) + u'x');
    QCOMPARE(valueOf(JsonTree::fromJson(json)), QJsonValue(expected));
    QCOMPARE(valueOf(JsonTree::fromObject(expected)), QJsonValue(expected));
}

// Answers beyond what a thread keeps its parser for read alike, and the kept parser still serves
// after them.
void TestJsonTree::answersOfAnySizeRead()
{
    QByteArray json = R"({"items":[)";
    const int count = 100000;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            json += ',';
        json += R"({"id":"t-)" + QByteArray::number(i) + R"(","title":"任务·脚本","n":)"
            + QByteArray::number(i) + ".0}";
    }
    json += "]}";
    // A record takes about 54 bytes, so 100000 of them come to some 5.4 million, above the 4194304
    // checked here. Shorter records or a lower count could bring the text under that size.
    QVERIFY(json.size() > 4 * 1024 * 1024);
    // The order matters: the small text follows a large one, to show that the parser still serves,
    // and the large text then comes again after the small one.
    for (const QByteArray &text : {json, QByteArray(R"({"items":[{"id":"t-0"}]})"), json}) {
        const auto tree = JsonTree::parseObject(text);
        QVERIFY(tree);
        const JsonNode items = tree->root().value(QLatin1String("items"));
        const qsizetype last = items.size() - 1;
        QCOMPARE(last, text == json ? count - 1 : 0);
        // Walks to the end by iterator instead of asking for the last index, so every step between
        // elements is used. The node left over must be the record numbered last, "t-99999" for the
        // large text.
        JsonNode item;
        for (const JsonNode element : items)
            item = element;
        QCOMPARE(item.value(QLatin1String("id")).toString(), QStringLiteral("t-%1").arg(last));
    }
}

// Once the kept parser gives its buffers back, the next answers read as before and the depth
// limit still leaves deep text to Qt's parser.
void TestJsonTree::releasedParserKeepsItsLimits()
{
    const QByteArray plain = R"({"a":[1,{"b":"任务"}]})";
    const QByteArray deep = "{\"a\":" + QByteArray(1010, '[') + QByteArray(1010, ']') + "}";
    // Parses once so that there is a kept parser for the first round to release. The second round
    // releases the one in use since the first.
    QVERIFY(JsonTree::parseObject(plain));
    for (int round = 0; round < 2; ++round) {
        JsonDomReader::releaseKeptParser();
        // The deep text comes straight after the release, when a limit lost along with the buffers
        // would show. The plain text then has to be read by a parser that has just refused
        // something.
        QVERIFY(!JsonTree::parseObject(deep));
        const auto tree = JsonTree::parseObject(plain);
        QVERIFY(tree);
        QCOMPARE(valueOf(*tree), QJsonValue(qtObject(plain)));
    }
}

void TestJsonTree::nodesReadAsQtValues()
{
    const auto tree = JsonTree::parseObject(
        R"({"s":"中文","i":42,"d":2.5,"b":true,"n":null,"a":[1,"x"],"o":{"k":"v"}})");
    QVERIFY(tree);
    const JsonNode root = tree->root();
    QCOMPARE(root.size(), 7);
    // Members are walked in the order of the text, unlike in QJsonObject, which would give them
    // sorted by name.
    const QList<QByteArray> names {"s", "i", "d", "b", "n", "a", "o"};
    QList<QByteArray> walked;
    for (auto it = root.begin(); it != root.end(); ++it)
        walked << it.key().toByteArray();
    QCOMPARE(walked, names);

    const JsonNode text = root.value(QLatin1String("s"));
    QVERIFY(text.isString());
    QCOMPARE(text.toString(), QStringLiteral("中文"));
    QCOMPARE(text.utf8(), QByteArrayView("中文"));
    QCOMPARE(text.toDouble(7), 7.0);
    QCOMPARE(text.storedInteger(), std::nullopt);
    QCOMPARE(root.value(QLatin1String("i")).storedInteger(), 42);
    QCOMPARE(root.value(QLatin1String("i")).toDouble(), 42.0);
    QCOMPARE(root.value(QLatin1String("d")).storedInteger(), std::nullopt);
    QCOMPARE(root.value(QLatin1String("d")).toDouble(), 2.5);
    QVERIFY(root.value(QLatin1String("b")).toBool());
    QVERIFY(root.value(QLatin1String("n")).isNull());
    QCOMPARE(root.value(QLatin1String("a")).size(), 2);
    QCOMPARE(root.value(QLatin1String("o")).value(QLatin1String("k")).toString(), "v");

    // Missing members and members of what is no object read as undefined; a value of another
    // kind gives an empty object or array.
    QVERIFY(root.value(QLatin1String("missing")).isUndefined());
    QVERIFY(text.value(QLatin1String("k")).isUndefined());
    // A node made without a tree must answer as well, so lookups can be chained without testing
    // each step.
    QVERIFY(JsonNode().value(QLatin1String("k")).isUndefined());
    QCOMPARE(text.toObject().size(), 0);
    QCOMPARE(text.toArray().size(), 0);
    QVERIFY(text.toArray().begin() == text.toArray().end());
    QCOMPARE(JsonNode().toString(), QString());
    QVERIFY(!JsonNode().toBool());
}

// Unlike parseObject, fromValue takes a value of any kind as the root, even undefined, which must
// not turn into null.
void TestJsonTree::qtValuesMakeTrees()
{
    QVERIFY(valueOf(JsonTree::fromValue(QJsonValue(QJsonValue::Undefined))).isUndefined());
    QVERIFY(valueOf(JsonTree::fromValue(QJsonValue(QJsonValue::Null))).isNull());
    QCOMPARE(valueOf(JsonTree::fromValue(QStringLiteral("名"))), QJsonValue(QStringLiteral("名")));
    // 2^60 has to stay an integer on the way in; as a double it would make storedInteger return
    // nullopt. The cast comes before the shift because the result does not fit an int.
    const JsonTree large = JsonTree::fromValue(qint64(1) << 60);
    QCOMPARE(large.root().storedInteger(), qint64(1) << 60);
    const QJsonArray array {1, QStringLiteral("x"), QJsonObject {{"k", true}}};
    QCOMPARE(valueOf(JsonTree::fromValue(array)), QJsonValue(array));
    const QJsonObject object {{"a", array}, {"b", 0.5}};
    QCOMPARE(valueOf(JsonTree::fromValue(object)), QJsonValue(object));
    // A tree made with no input has the same root as one from refused text: an object without
    // members.
    const JsonTree empty;
    QVERIFY(empty.root().isObject());
    QCOMPARE(empty.root().size(), 0);
}

// The member "v" of two documents, each among other members at another place.
void TestJsonTree::contentHashFollowsTheValue_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("same");

    // The rows below change one thing in this record at a time: a text, a number, then a name.
    const QByteArray record = R"({"id":"t-1","title":"悦鹿","due":17,"people":[{"id":"u"}]})";
    QTest::newRow("the same record") << record << record << true;
    QTest::newRow("a letter changed")
        << record << QByteArray(R"({"id":"t-1","title":"悦鹿!","due":17,"people":[{"id":"u"}]})")
        << false;
    QTest::newRow("a number changed")
        << record << QByteArray(R"({"id":"t-1","title":"悦鹿","due":18,"people":[{"id":"u"}]})")
        << false;
    QTest::newRow("a name changed")
        << record << QByteArray(R"({"id":"t-1","titel":"悦鹿","due":17,"people":[{"id":"u"}]})")
        << false;
    // Both objects hold the same names and the same texts, so the hash must tie each text to its
    // member.
    QTest::newRow("a text moved to another member")
        << QByteArray(R"({"a":"x","b":""})") << QByteArray(R"({"a":"","b":"x"})") << false;
    // Joined together, both arrays read "abc"; the hash has to take in where one text ends and the
    // next begins.
    QTest::newRow("text across a boundary")
        << QByteArray(R"(["ab","c"])") << QByteArray(R"(["a","bc"])") << false;
    QTest::newRow("a number written as text")
        << QByteArray(R"({"n":1})") << QByteArray(R"({"n":"1"})") << false;
    QTest::newRow("a double changed") << QByteArray("0.5") << QByteArray("0.25") << false;
    QTest::newRow("an element more") << QByteArray("[1,2]") << QByteArray("[1,2,null]") << false;
    // The same numbers in the same order, so only the nesting can tell the two apart.
    QTest::newRow("nested differently") << QByteArray("[[1],2]") << QByteArray("[[1,2]]") << false;
    QTest::newRow("true and false") << QByteArray("true") << QByteArray("false") << false;
}

void TestJsonTree::contentHashFollowsTheValue()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(bool, same);
    // "v" comes after another member here and first in the other document, so equal hashes show
    // that its place in the tree takes no part. With 0.5 as the first value the text is
    // {"before":[1,"x"],"v":0.5}.
    const JsonTree one = JsonTree::fromJson(R"({"before":[1,"x"],"v":)" + first + "}");
    const JsonTree other = JsonTree::fromJson(R"({"v":)" + second + R"(,"after":{"k":"v"}})");
    const JsonNode a = one.root().value(QLatin1String("v"));
    const JsonNode b = other.root().value(QLatin1String("v"));
    // If either text failed to parse, fromJson would give an empty object and "v" would be
    // undefined. Two undefined nodes could then pass for the same value.
    QVERIFY(!a.isUndefined() && !b.isUndefined());
    QCOMPARE(a.contentHash() == b.contentHash(), same);
    // The seed takes part.
    QVERIFY(a.contentHash(1) != a.contentHash(2));
}

void TestJsonTree::textsHoldNoRoomBeyondThemselves_data()
{
    // Rows of wide text are the ones that can tell units from bytes; in the ASCII row both counts
    // are equal.
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("ASCII") << QByteArray("bt-1234 a plain title");
    QTest::newRow("Chinese") << QByteArray("茶艺师的一天：从采茶到一杯明前龙井的诞生");
    QTest::newRow("mixed") << QByteArray("项目21·锦鱼家居 v2 (final)");
    QTest::newRow("beyond the basic plane") << QByteArray("😀😀😀😀 ok 😀😀😀😀");
    // As a raw string this keeps its escapes for the JSON parser: 28 bytes of text become 9 units.
    QTest::newRow("escapes among wide text") << QByteArray(R"(第一行\n第二行\t\u4e2d)");
}

// A text the store keeps for long (a task's title, a name) holds the room of its units, not that
// of its bytes.
void TestJsonTree::textsHoldNoRoomBeyondThemselves()
{
    QFETCH(QByteArray, text);
    const QByteArray json = "{\"t\":\"" + text + "\"}";
    const auto tree = JsonTree::parseObject(json);
    QVERIFY(tree);
    const QString read = tree->root().value(QLatin1String("t")).toString();
    QCOMPARE(read, qtObject(json).value(QLatin1String("t")).toString());
    // The slack of 8 units allows for an allocation rounded up. The Chinese row has 20 units in 60
    // bytes, so its capacity must stay below 28, and a string still holding room for its bytes
    // fails.
    QVERIFY2(read.capacity() < read.size() + 8,
             qPrintable(
                 QStringLiteral("%1 units in room for %2").arg(read.size()).arg(read.capacity())));
}

// Runs the tests under a QCoreApplication, without a display. The class is declared in a .cpp file
// with Q_OBJECT, so the moc file has to be included after it or the program does not link.
QTEST_GUILESS_MAIN(TestJsonTree)
#include "tst_JsonTree.moc"
