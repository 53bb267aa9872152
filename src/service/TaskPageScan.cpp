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

} // namespace

std::optional<TaskPageScan> TaskPageScan::of(const QByteArray &bytes)
{
    // The trees the items and the rest are read into hold 32-bit offsets.
    if (bytes.size() >= std::numeric_limits<qint32>::max())
        return std::nullopt;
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
        return std::nullopt;
    const char *const end = copy + bytes.size();
    TaskPageScan scan;
    const char *open = nullptr;
    const char *close = nullptr;
    for (auto member : root) {
        ondemand::field field;
        std::string_view key;
        if (std::move(member).get(field) || field.unescaped_key().get(key))
            return std::nullopt;
        // Qt drops a name's leading U+FEFF, which may make it "items" too.
        if (key.starts_with("\xEF\xBB\xBF"))
            return std::nullopt;
        if (key != "items")
            continue;
        // Of a name written twice the last counts: such a page is read whole.
        if (open)
            return std::nullopt;
        ondemand::value value = field.value();
        ondemand::json_type type;
        if (value.type().get(type) || type != ondemand::json_type::array)
            return std::nullopt;
        open = value.raw_json_token().data();
        if (!scanItems(value, open, end, scan.items, close))
            return std::nullopt;
    }
    if (!open)
        return std::nullopt;
    // The views point into the page, not into the copy.
    for (QByteArrayView &item : scan.items)
        item = QByteArrayView(bytes.constData() + (item.data() - copy), item.size());
    const qsizetype head = open - copy + 1;
    const qsizetype tail = close - copy;
    scan.rest.reserve(head + bytes.size() - tail);
    scan.rest.append(bytes.constData(), head);
    scan.rest.append(bytes.constData() + tail, bytes.size() - tail);
    return scan;
}

size_t TaskPageScan::hashOf(QByteArrayView item)
{
    return qHashBits(item.data(), size_t(item.size()), QHashSeed::globalSeed());
}

void TaskPageScan::releaseKeptParser()
{
    keptScanner() = Scanner();
}
