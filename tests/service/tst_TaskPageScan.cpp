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
    scanned("members of every kind before and after",
            R"({"n":-1.5e3,"t":true,"s":"a\"items\":[","l":[[],{"a":"}"}],"items":[{"id":"y"}],)"
            R"("z":null})",
            {R"({"id":"y"})"},
            R"({"n":-1.5e3,"t":true,"s":"a\"items\":[","l":[[],{"a":"}"}],"items":[],"z":null})");
    // The first item begins as the one expected there ({"id":"x"}) and goes on.
    scanned("an item longer than the one expected", R"({"items":[{"id":"x","n":"}"},{}]})",
            {R"({"id":"x","n":"}"})", "{}"}, R"({"items":[]})");
    refused("no items", R"({"aliveIds":["x"]})");
    refused("items that are not a list", R"({"items":{"id":"x"}})");
    refused("an element that is not an object", R"({"items":[{"id":"x"},"y"]})");
    refused("the list written twice", R"({"items":[{"id":"x"}],"items":[]})");
    // Qt drops the mark from the name.
    refused("a name starting with U+FEFF", "{\"\xEF\xBB\xBFitems\":[],\"items\":[{}]}");
    refused("a missing comma", R"({"items":[{"id":"x"} {"id":"y"}]})");
    refused("a comma too many", R"({"items":[{"id":"x"},]})");
    refused("a list left open", R"({"items":[{"id":"x"})");
    refused("an item left open", R"({"items":[{"id":"x"},{"id":"y")");
    refused("an expected item with more after it", R"({"items":[{"id":"x"}"y"]})");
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
    // A scan expecting items finds the same, whether they are the items there or not: the
    // items as found, each one's size off by one, others' hashes, none at all (every item
    // skipped over) and the items of a page like it (for a refused one).
    const QList<QByteArray> likeItems {R"({"id":"x"})", R"({"id":"y"})", "{}"};
    const auto expectedOf
        = [](const QList<QByteArrayView> &views, qint32 sizeChange, size_t hashChange) {
              std::pair<QList<size_t>, QList<qint32>> lists;
              for (const QByteArrayView view : views) {
                  lists.first << TaskPageScan::hashOf(view) + hashChange;
                  lists.second << qint32(view.size()) + sizeChange;
              }
              return lists;
          };
    const QList<QByteArrayView> found = scan ? scan->items : QList<QByteArrayView>();
    const QList<QByteArrayView> like(likeItems.cbegin(), likeItems.cend());
    const std::pair<QList<size_t>, QList<qint32>> expectations[] {expectedOf(found, 0, 0),
                                                                  expectedOf(found, 1, 0),
                                                                  expectedOf(found, -1, 0),
                                                                  expectedOf(found, 0, 1),
                                                                  {{0}, {2}},
                                                                  expectedOf(like, 0, 0)};
    for (const auto &[hashes, sizes] : expectations) {
        const std::optional<TaskPageScan> expecting = TaskPageScan::of(
            page, TaskPageScan::Expected {hashes, sizes, qsizetype(hashes.size())});
        QCOMPARE(expecting.has_value(), scanned);
        if (!expecting)
            continue;
        QCOMPARE(expecting->items, scan->items);
        QCOMPARE(expecting->hashes, scan->hashes);
        QCOMPARE(expecting->rest, scan->rest);
    }
    if (!scan)
        return;
    QList<QByteArray> texts;
    for (const QByteArrayView item : scan->items) {
        // The views point into the page itself.
        QVERIFY(item.data() >= page.constData()
                && item.data() + item.size() <= page.constData() + page.size());
        texts << item.toByteArray();
    }
    QCOMPARE(texts, items);
    QCOMPARE(scan->rest, rest);
    QCOMPARE(scan->hashes.size(), scan->items.size());
    for (qsizetype i = 0; i < scan->items.size(); ++i)
        QCOMPARE(scan->hashes.at(i), TaskPageScan::hashOf(scan->items.at(i)));
    // Each item and the rest read as JSON objects.
    for (const QByteArray &item : std::as_const(texts))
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
