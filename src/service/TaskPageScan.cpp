#include "TaskPageScan.h"

#include <QHashFunctions>

#include <simdjson.h>

#include <cstring>
#include <limits>
#include <memory>

namespace {

namespace ondemand = simdjson::ondemand;

// The largest page for which a thread keeps its scanner and its padded copy.
constexpr qsizetype keptCapacity = 4 * 1024 * 1024;

struct Scanner
{
    ondemand::parser parser;
    std::unique_ptr<char[]> buffer;
    qsizetype capacity = 0;
};

Scanner &keptScanner()
{
    thread_local Scanner scanner;
    return scanner;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

const char *skipSpace(const char *at, const char *end)
{
    while (at < end && isSpace(*at))
        ++at;
    return at;
}

// The elements of the list opening at `open` and where it closes, when every element is an object
// and they are apart as JSON writes them: only space and one comma between two, only space after
// the opening bracket and before the closing one.
bool scanItems(ondemand::value &value, const char *open, const char *end,
               QList<QByteArrayView> &items, const char *&close)
{
    ondemand::array array;
    if (value.get_array().get(array))
        return false;
    const char *expected = open + 1;
    for (auto element : array) {
        ondemand::value item;
        ondemand::object object;
        std::string_view raw;
        if (std::move(element).get(item) || item.get_object().get(object)
            || object.raw_json().get(raw))
            return false;
        if (!items.isEmpty()) {
            if (expected >= end || *expected != ',')
                return false;
            ++expected;
        }
        if (skipSpace(expected, end) != raw.data() || raw.empty() || raw.front() != '{')
            return false;
        const char *after = raw.data() + raw.size();
        const char *last = after;
        while (last > raw.data() && isSpace(last[-1]))
            --last;
        if (last == raw.data() || last[-1] != '}')
            return false;
        items.append(QByteArrayView(raw.data(), last - raw.data()));
        expected = skipSpace(after, end);
    }
    close = skipSpace(expected, end);
    return close < end && *close == ']';
}

// Past the text opening at `at` (a quote); null when it does not close before `end`.
const char *skipText(const char *at, const char *end)
{
    for (++at; at < end; ++at) {
        if (*at == '"')
            return at + 1;
        if (*at == '\\')
            ++at;
    }
    return nullptr;
}

// Past the value starting at `at`: objects, lists and texts are told apart as JSON writes them,
// nothing else is checked (the rest is read as JSON later). Null when it does not end in time.
const char *skipValue(const char *at, const char *end)
{
    if (at >= end)
        return nullptr;
    if (*at == '"')
        return skipText(at, end);
    if (*at == '{' || *at == '[') {
        int depth = 0;
        while (at < end) {
            const char c = *at;
            if (c == '"') {
                at = skipText(at, end);
                if (!at)
                    return nullptr;
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (--depth == 0)
                    return at + 1;
            }
            ++at;
        }
        return nullptr;
    }
    // A number or a word runs to what may follow a value.
    while (at < end && !isSpace(*at) && *at != ',' && *at != '}' && *at != ']')
        ++at;
    return at;
}

// The page with its items list, from `open` to `close` (its brackets), emptied.
QByteArray restOf(const QByteArray &bytes, const char *open, const char *close)
{
    const qsizetype head = open - bytes.constData() + 1;
    const qsizetype tail = close - bytes.constData();
    QByteArray rest;
    rest.reserve(head + bytes.size() - tail);
    rest.append(bytes.constData(), head);
    rest.append(bytes.constData() + tail, bytes.size() - tail);
    return rest;
}

// The scan over the page's own bytes, for a page whose items mostly repeat the expected ones:
// each such item is known by its size and the hash of its bytes, the others are skipped over
// as JSON writes them. Nothing where the scan through the parser is to tell: a name written with
// an escape or starting with U+FEFF, "items" twice or anything not written as it expects. What it
// finds is what that scan finds: the rest and each new item are read as JSON later, and an
// expected item is the bytes of one read before.
bool scanExpected(TaskPageScan &scan, const QByteArray &bytes,
                  const TaskPageScan::Expected &expected)
{
    const char *const begin = bytes.constData();
    const char *const end = begin + bytes.size();
    const char *at = skipSpace(begin, end);
    if (at >= end || *at != '{')
        return false;
    scan.items.clear();
    scan.hashes.clear();
    const char *open = nullptr;
    const char *close = nullptr;
    qsizetype missed = 0;
    at = skipSpace(at + 1, end);
    if (at < end && *at == '}')
        return false;
    for (;;) {
        if (at >= end || *at != '"')
            return false;
        const char *const keyEnd = skipText(at, end);
        if (!keyEnd)
            return false;
        const QByteArrayView key(at + 1, keyEnd - at - 2);
        if (key.contains('\\') || key.startsWith("\xEF\xBB\xBF"))
            return false;
        at = skipSpace(keyEnd, end);
        if (at >= end || *at != ':')
            return false;
        at = skipSpace(at + 1, end);
        if (key != "items") {
            at = skipValue(at, end);
            if (!at)
                return false;
        } else {
            if (open || at >= end || *at != '[')
                return false;
            open = at;
            scan.items.reserve(expected.room);
            scan.hashes.reserve(expected.room);
            at = skipSpace(at + 1, end);
            while (at < end && *at != ']') {
                const qsizetype index = scan.items.size();
                const char *itemEnd = nullptr;
                size_t hash = 0;
                if (index < qsizetype(expected.sizes.size())) {
                    const qsizetype size = expected.sizes[size_t(index)];
                    if (size >= 2 && end - at >= size && at[0] == '{' && at[size - 1] == '}') {
                        hash = TaskPageScan::hashOf(QByteArrayView(at, size));
                        if (hash == expected.hashes[size_t(index)])
                            itemEnd = at + size;
                    }
                }
                if (!itemEnd) {
                    // A page of mostly new items is scanned faster through the parser.
                    if (++missed > 8 && missed * 4 > index)
                        return false;
                    if (*at != '{')
                        return false;
                    itemEnd = skipValue(at, end);
                    if (!itemEnd)
                        return false;
                    hash = TaskPageScan::hashOf(QByteArrayView(at, itemEnd));
                }
                scan.items.append(QByteArrayView(at, itemEnd));
                scan.hashes.append(hash);
                at = skipSpace(itemEnd, end);
                if (at < end && *at == ',') {
                    at = skipSpace(at + 1, end);
                    if (at < end && *at == ']')
                        return false;
                } else if (at >= end || *at != ']') {
                    return false;
                }
            }
            if (at >= end)
                return false;
            close = at++;
        }
        at = skipSpace(at, end);
        if (at < end && *at == ',') {
            at = skipSpace(at + 1, end);
            continue;
        }
        if (at < end && *at == '}')
            break;
        return false;
    }
    if (!open)
        return false;
    scan.rest = restOf(bytes, open, close);
    return true;
}

// The scan through simdjson's parser.
bool scanParsed(TaskPageScan &scan, const QByteArray &bytes)
{
    // The scanner reads a padded copy, kept from page to page like its parser.
    std::optional<Scanner> own;
    Scanner &scanner = bytes.size() <= keptCapacity ? keptScanner() : own.emplace();
    const qsizetype needed = bytes.size() + qsizetype(simdjson::SIMDJSON_PADDING);
    if (scanner.capacity < needed) {
        scanner.buffer = std::make_unique_for_overwrite<char[]>(size_t(needed));
        scanner.capacity = needed;
    }
    char *const copy = scanner.buffer.get();
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    std::memset(copy + bytes.size(), 0, simdjson::SIMDJSON_PADDING);

    ondemand::document document;
    ondemand::object root;
    if (scanner.parser.iterate(copy, size_t(bytes.size()), size_t(scanner.capacity)).get(document)
        || document.get_object().get(root))
        return false;
    const char *const end = copy + bytes.size();
    scan.items.clear();
    scan.hashes.clear();
    const char *open = nullptr;
    const char *close = nullptr;
    for (auto member : root) {
        ondemand::field field;
        std::string_view key;
        if (std::move(member).get(field) || field.unescaped_key().get(key))
            return false;
        // Qt drops a name's leading U+FEFF, which may make it "items" too.
        if (key.starts_with("\xEF\xBB\xBF"))
            return false;
        if (key != "items")
            continue;
        // Of a name written twice the last counts: such a page is read whole.
        if (open)
            return false;
        ondemand::value value = field.value();
        ondemand::json_type type;
        if (value.type().get(type) || type != ondemand::json_type::array)
            return false;
        open = value.raw_json_token().data();
        if (!scanItems(value, open, end, scan.items, close))
            return false;
    }
    if (!open)
        return false;
    // The views point into the page, not into the copy.
    scan.hashes.reserve(scan.items.size());
    for (QByteArrayView &item : scan.items) {
        item = QByteArrayView(bytes.constData() + (item.data() - copy), item.size());
        scan.hashes.append(TaskPageScan::hashOf(item));
    }
    scan.rest
        = restOf(bytes, bytes.constData() + (open - copy), bytes.constData() + (close - copy));
    return true;
}

} // namespace

std::optional<TaskPageScan> TaskPageScan::of(const QByteArray &bytes, Expected expected)
{
    TaskPageScan scan;
    if (!into(scan, bytes, expected))
        return std::nullopt;
    return scan;
}

bool TaskPageScan::into(TaskPageScan &scan, const QByteArray &bytes, Expected expected)
{
    // The trees the items and the rest are read into hold 32-bit offsets.
    if (bytes.size() >= std::numeric_limits<qint32>::max())
        return false;
    if (!expected.sizes.empty() && expected.sizes.size() == expected.hashes.size()
        && scanExpected(scan, bytes, expected))
        return true;
    return scanParsed(scan, bytes);
}

size_t TaskPageScan::hashOf(QByteArrayView item)
{
    return qHashBits(item.data(), size_t(item.size()), QHashSeed::globalSeed());
}

void TaskPageScan::releaseKeptParser()
{
    keptScanner() = Scanner();
}
