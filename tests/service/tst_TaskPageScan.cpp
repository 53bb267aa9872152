#include "JsonTree.h"
#include "TaskPageScan.h"

#include <QtTest>

// A page's items are found in its bytes as JSON writes them; whatever the scan cannot tell for
// certain gives no scan, so that the page is read whole.
class TestTaskPageScan : public QObject
{
    Q_OBJECT

private slots:
    void itemsAndRest_data();
    void itemsAndRest();
    void hashFollowsTheBytes();
};

void TestTaskPageScan::itemsAndRest_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("scanned");
    QTest::addColumn<QList<QByteArray>>("items");
    QTest::addColumn<QByteArray>("rest");

    const auto scanned
        = [](const char *name, const QByteArray &page, QList<QByteArray> items,
             const QByteArray &rest) { QTest::newRow(name) << page << true << items << rest; };
    const auto refused = [](const char *name, const QByteArray &page) {
        QTest::newRow(name) << page << false << QList<QByteArray>() << QByteArray();
    };
    scanned("two items", R"({"a":1,"items":[{"id":"x"},{"id":"y","n":[1,{}]}],"b":[2]})",
            {R"({"id":"x"})", R"({"id":"y","n":[1,{}]})"}, R"({"a":1,"items":[],"b":[2]})");
    scanned("space around and between",
            " {\n \"items\" : [ \t{ \"id\" : \"x\" }\r\n , {}\n] , \"z\":0 }\n",
            {R"({ "id" : "x" })", "{}"}, " {\n \"items\" : [] , \"z\":0 }\n");
    scanned("an empty list", R"({"items":[ ],"c":true})", {}, R"({"items":[],"c":true})");
    scanned("brackets and quotes inside texts", R"({"items":[{"t":"]}[{,\"\\"},{"u":"\u005d"}]})",
            {R"({"t":"]}[{,\"\\"})", R"({"u":"\u005d"})"}, R"({"items":[]})");
    scanned("the name written with an escape", R"({"it\u0065ms":[{"id":"x"}]})", {R"({"id":"x"})"},
            R"({"it\u0065ms":[]})");
    scanned("items named inside an item or another member",
            R"({"o":{"items":[1]},"items":[{"items":[{}]}]})", {R"({"items":[{}]})"},
            R"({"o":{"items":[1]},"items":[]})");
    refused("no items", R"({"aliveIds":["x"]})");
    refused("items that are not a list", R"({"items":{"id":"x"}})");
    refused("an element that is not an object", R"({"items":[{"id":"x"},"y"]})");
    refused("the list written twice", R"({"items":[{"id":"x"}],"items":[]})");
    // Qt drops the mark from the name.
    refused("a name starting with U+FEFF", "{\"\xEF\xBB\xBFitems\":[],\"items\":[{}]}");
    refused("a missing comma", R"({"items":[{"id":"x"} {"id":"y"}]})");
    refused("a comma too many", R"({"items":[{"id":"x"},]})");
    refused("a list left open", R"({"items":[{"id":"x"})");
    refused("an array", R"([{"items":[]}])");
    refused("not JSON", "items");
    refused("empty", "");
}

void TestTaskPageScan::itemsAndRest()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, scanned);
    QFETCH(QList<QByteArray>, items);
    QFETCH(QByteArray, rest);

    const std::optional<TaskPageScan> scan = TaskPageScan::of(page);
    QCOMPARE(scan.has_value(), scanned);
    if (!scan)
        return;
    QList<QByteArray> found;
    for (const QByteArrayView item : scan->items) {
        // The views point into the page itself.
        QVERIFY(item.data() >= page.constData()
                && item.data() + item.size() <= page.constData() + page.size());
        found << item.toByteArray();
    }
    QCOMPARE(found, items);
    QCOMPARE(scan->rest, rest);
    // Each item and the rest read as JSON objects.
    for (const QByteArray &item : std::as_const(found))
        QVERIFY(JsonTree::parseObject(item));
    QVERIFY(JsonTree::parseObject(scan->rest));
}

void TestTaskPageScan::hashFollowsTheBytes()
{
    const QByteArray page = R"({"items":[{"id":"x"},{"id":"x"},{"id": "x"}]})";
    const std::optional<TaskPageScan> scan = TaskPageScan::of(page);
    QVERIFY(scan && scan->items.size() == 3);
    QCOMPARE(TaskPageScan::hashOf(scan->items.at(0)), TaskPageScan::hashOf(scan->items.at(1)));
    QVERIFY(TaskPageScan::hashOf(scan->items.at(0)) != TaskPageScan::hashOf(scan->items.at(2)));
    // A scan of a page too large for the kept scanner, and after it was freed, finds the same.
    TaskPageScan::releaseKeptParser();
    QByteArray large = R"({"items":[)";
    large += QByteArray(5 * 1024 * 1024, ' ');
    large += R"({"id":"x"}]})";
    const std::optional<TaskPageScan> largeScan = TaskPageScan::of(large);
    QVERIFY(largeScan && largeScan->items.size() == 1);
    QCOMPARE(TaskPageScan::hashOf(largeScan->items.at(0)), TaskPageScan::hashOf(scan->items.at(0)));
}

QTEST_GUILESS_MAIN(TestTaskPageScan)
#include "tst_TaskPageScan.moc"
