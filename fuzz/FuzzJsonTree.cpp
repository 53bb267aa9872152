// Checks the flat JSON reader against Qt's parser both ways, and every reader that takes both
// kinds of value against itself: a node of the tree and the Qt value of the same input must read
// alike. A task page's scan must split the input into items and a rest that read as the whole.

#include "JsonReading.h"
#include "JsonShape.h"
#include "JsonTree.h"
#include "KelvraPerson.h"
#include "KelvraProjectRecord.h"
#include "KelvraReceiptRecord.h"
#include "KelvraTaskRecord.h"
#include "KelvraVideoRecord.h"
#include "ProjectsReply.h"
#include "TaskPageScan.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Names the failed comparison before stopping, so that a finding says what differed.
#define check(same) checkAt((same), #same, __LINE__)

void checkAt(bool same, const char *what, int line)
{
    if (same)
        return;
    std::fprintf(stderr, "FuzzJsonTree.cpp:%d: differs: %s\n", line, what);
    std::abort();
}

// Element by element: Qt 6.4 compares lists of numbers with memcmp even when both are empty,
// passing it the null data pointer of a list that never made room.
template<typename T> bool sameElements(const QList<T> &one, const QList<T> &other)
{
    return std::equal(one.begin(), one.end(), other.begin(), other.end());
}

// The record readers over one object, as a node and as Qt's object.
void checkRecords(const JsonNode &node, const QJsonObject &object)
{
    check(KelvraTaskRecord::fromJson(node) == KelvraTaskRecord::fromJson(object));
    check(KelvraPerson::fromJson(node) == KelvraPerson::fromJson(object));
    check(KelvraProjectRecord::fromJson(node) == KelvraProjectRecord::fromJson(object));
    check(KelvraReceiptRecord::fromJson(node) == KelvraReceiptRecord::fromJson(object));
    check(KelvraVideoRecord::fromJson(node) == KelvraVideoRecord::fromJson(object));
    check(ProjectsReply::fromJson(node) == ProjectsReply::fromJson(object));
}

// Each reader pair over a value and, to a small depth, over everything inside it.
void checkReaders(const JsonNode &node, const QJsonValue &value, int depth)
{
    check(node.type() == value.type());
    check(jsonText(node) == jsonText(value));
    check(jsonFlag(node) == jsonFlag(value));
    check(jsonInt(node) == jsonInt(value));
    check(jsonDate(node) == jsonDate(value));
    check(jsonUncheckedDate(node) == jsonUncheckedDate(value));
    check(jsonTrimmedText(node) == jsonTrimmedText(value));
    check(jsonRecordID(node) == jsonRecordID(value));
    check(jsonIDList(node) == jsonIDList(value));
    check(jsonStringArray(node) == jsonStringArray(value));
    const auto nodes = jsonObjectArray(node);
    const auto objects = jsonObjectArray(value);
    check(nodes.has_value() == objects.has_value());
    check(KelvraPerson::list(node) == KelvraPerson::list(value));
    check(KelvraProjectRecord::list(node) == KelvraProjectRecord::list(value));
    check(KelvraReceiptRecord::list(node) == KelvraReceiptRecord::list(value));
    check(KelvraVideoRecord::list(node) == KelvraVideoRecord::list(value));
    if (value.isObject())
        checkRecords(node, value.toObject());
    if (depth == 0)
        return;
    if (value.isArray()) {
        // Objects may repeat a name, which Qt's object keeps once: only arrays count alike.
        const QJsonArray array = value.toArray();
        check(node.size() == array.size());
        qsizetype index = 0;
        for (const JsonNode element : node)
            checkReaders(element, array.at(index++), depth - 1);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // The node looks a name up by its bytes; ASCII names are enough here.
            const QString name = it.key();
            if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.unicode() > 0x7f; }))
                continue;
            const QByteArray key = name.toLatin1();
            checkReaders(node.value(QLatin1StringView(key.constData(), key.size())), it.value(),
                         depth - 1);
        }
    }
}

// Qt's parser sorts an object's names as written but drops a leading U+FEFF from a name once
// sorted, which leaves such objects out of order (a lookup may then miss a member) and may hold
// one name twice. The tree reads such members by a walk, last-wins; written into fresh objects,
// Qt's values read alike.
QJsonValue resorted(const QJsonValue &value)
{
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue element : value.toArray())
            array.append(resorted(element));
        return array;
    }
    if (value.isObject()) {
        QJsonObject object;
        const QJsonObject written = value.toObject();
        for (auto it = written.begin(); it != written.end(); ++it)
            object.insert(it.key(), resorted(it.value()));
        return object;
    }
    return value;
}

// The object Qt reads in `bytes`, if any.
std::optional<QJsonObject> qtObjectOf(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// A page scanned reads, as its items and its rest, as Qt reads it whole; a page Qt refuses has a
// rest or an item Qt refuses.
void checkScanned(const std::optional<TaskPageScan> &scan, const std::optional<QJsonObject> &whole)
{
    if (!scan)
        return;
    std::optional<QJsonObject> rebuilt = qtObjectOf(scan->rest);
    QJsonArray items;
    for (const QByteArrayView item : scan->items) {
        const std::optional<QJsonObject> object
            = rebuilt ? qtObjectOf(item.toByteArray()) : std::nullopt;
        if (!object) {
            rebuilt.reset();
            break;
        }
        items.append(*object);
    }
    check(rebuilt.has_value() == whole.has_value());
    if (!rebuilt)
        return;
    check(rebuilt->value(QLatin1String("items")) == QJsonArray());
    rebuilt->insert(QLatin1String("items"), items);
    check(jsonShape(resorted(*rebuilt)) == jsonShape(resorted(*whole)));
}

// The scan, and a scan expecting the items it found (or items it did not find): each reads as Qt
// reads the page, and over a page Qt reads, both find the same when both find items.
void checkScan(const QByteArray &bytes, const std::optional<QJsonObject> &whole)
{
    const std::optional<TaskPageScan> scan = TaskPageScan::of(bytes);
    checkScanned(scan, whole);
    QList<size_t> hashes {0};
    QList<qint32> sizes {2};
    if (scan && !scan->items.isEmpty()) {
        hashes = scan->hashes;
        sizes.clear();
        for (const QByteArrayView item : scan->items)
            sizes << qint32(item.size());
    }
    const TaskPageScan::Expected expected {hashes, sizes, qsizetype(hashes.size())};
    const std::optional<TaskPageScan> expecting = TaskPageScan::of(bytes, expected);
    checkScanned(expecting, whole);
    if (scan && expecting && whole) {
        check(expecting->items == scan->items);
        check(sameElements(expecting->hashes, scan->hashes));
        check(expecting->rest == scan->rest);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const bool qtObject = error.error == QJsonParseError::NoError && document.isObject();

    // What the tree takes, Qt takes alike; what it refuses, Qt's parser reads in its place.
    if (const auto tree = JsonTree::parseObject(bytes)) {
        check(qtObject);
        check(jsonShape(tree->root().toJsonValue()) == jsonShape(resorted(document.object())));
    }
    const JsonTree read = JsonTree::fromJson(bytes);
    const QJsonObject expected = qtObject ? resorted(document.object()).toObject() : QJsonObject();
    check(jsonShape(read.root().toJsonValue()) == jsonShape(expected));

    checkReaders(read.root(), expected, 3);
    checkScan(bytes, qtObject ? std::optional<QJsonObject>(document.object()) : std::nullopt);
    return 0;
}
