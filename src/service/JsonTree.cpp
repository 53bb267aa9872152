/*
 * Keeps a JSON value as a flat list of entries beside one buffer of UTF-8 text, and reads it
 * through light nodes that are just a document pointer and an entry number. A container's entry is
 * followed by everything inside it and records where that ends, so iteration can jump over nested
 * values. A tree shares ownership of its document, but nodes, iterators and byte views do not, so
 * they must not outlive the last tree that holds it. Documents come either from JsonDomReader or
 * from Qt values laid out here, and are const once built.
 */
#include "JsonTree.h"

#include "JsonDomReader.h"
#include "JsonTreeDocument.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Document = JsonNode::Document;
using Entry = Document::Entry;

// Each branch puts the high bits in the lead byte and six bits in each following one: U+20AC
// becomes E2 82 AC. Surrogates are not refused, which appendUnits relies on.
void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

// UTF-16 as UTF-8, an unpaired surrogate kept as the three bytes of its own unit.
void appendUnits(QByteArray &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // A high surrogate is joined only with a low one right after it; the bound check covers a
        // high surrogate that ends the text.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            ++i;
        } else {
            appendUtf8(out, unit);
        }
    }
}

// Reads back what `appendUtf8` wrote, unpaired surrogates included. Every byte of a leading
// U+FEFF is kept, as Qt keeps it in an escaped string.
QString unitsOf(QByteArrayView bytes)
{
    QString text;
    // Enough for any input, since no UTF-16 unit comes from less than one byte.
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = uchar(bytes[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift leaves the payload bits of the lead byte: for length 3 the mask is 0F, so E2
        // gives 2, and the bytes 82 and AC then build 20AC. The loop also stops at the end of the
        // bytes, so a cut sequence is not read past.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < bytes.size(); ++k)
            c = (c << 6) | (uchar(bytes[i + k]) & 0x3F);
        i += length;
        if (c >= 0x10000) {
            text.append(QChar(QChar::highSurrogate(c)));
            text.append(QChar(QChar::lowSurrogate(c)));
        } else {
            text.append(QChar(char16_t(c)));
        }
    }
    return text;
}

// Lays out a value Qt holds, as its text would have been laid out.
void appendValue(Document &document, const QJsonValue &value)
{
    // The index is kept because the recursive calls append to the same vector and can move its
    // entries, which leaves the reference below dangling. Outer values come before inner ones: for
    // [1,[2],3] the outer array is entry 0 with count 3 and end 5, the inner one entry 2 with
    // count 1 and end 4.
    const auto index = quint32(document.entries.size());
    Entry &entry = document.entries.emplace_back();
    switch (value.type()) {
    case QJsonValue::Bool:
        entry.kind = value.toBool() ? Document::True : Document::False;
        return;
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        // Integers are stored apart from doubles, so that storedInteger can return them exactly. A
        // number that is not finite keeps the kind a new entry starts with.
        if (number.typeId() == QMetaType::LongLong) {
            entry.kind = Document::Integer;
            entry.integer = number.toLongLong();
        } else if (std::isfinite(value.toDouble())) {
            entry.kind = Document::Double;
            entry.number = value.toDouble();
        }
        return;
    }
    case QJsonValue::String: {
        entry.kind = Document::String;
        entry.fromQt = true;
        entry.offset = quint32(document.text.size());
        appendUnits(document.text, value.toString());
        // For a string the count is its length in bytes, not in characters.
        document.entries[index].count = quint32(document.text.size() - entry.offset);
        return;
    }
    case QJsonValue::Array: {
        entry.kind = Document::Array;
        const QJsonArray array = value.toArray();
        for (const QJsonValue element : array)
            appendValue(document, element);
        break;
    }
    case QJsonValue::Object: {
        entry.kind = Document::Object;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // The name converts to a QJsonValue and becomes a String entry of its own, right
            // before the entry of its value. The iterator depends on this pairing.
            appendValue(document, it.key());
            appendValue(document, it.value());
        }
        break;
    }
    default:
        return;
    }
    // The entry may have moved while the inside was appended.
    Entry &container = document.entries[index];
    container.count = quint32(value.isArray() ? value.toArray().size() : value.toObject().size());
    container.end = quint32(document.entries.size());
}

std::shared_ptr<const Document> laidOut(const QJsonValue &value)
{
    auto document = std::make_shared<Document>();
    appendValue(*document, value);
    return document;
}

const std::shared_ptr<const Document> &emptyObject()
{
    // Built once and shared by all default trees, which is possible because the document is const.
    static const std::shared_ptr<const Document> document = laidOut(QJsonObject());
    return document;
}

bool sameName(QByteArrayView utf8, QLatin1StringView name)
{
    // Names beyond ASCII are spelt apart in the two encodings.
    for (const char c : name) {
        // In Latin-1 é is the single byte E9, in UTF-8 the two bytes C3 A9, so the name is decoded
        // before comparing.
        if (uchar(c) >= 0x80)
            return unitsOf(utf8) == name;
    }
    return utf8.size() == name.size() && std::memcmp(utf8.data(), name.data(), utf8.size()) == 0;
}

} // namespace

QJsonValue::Type JsonNode::type() const
{
    if (!m_document)
        return QJsonValue::Undefined;
    switch (m_document->entries[m_index].kind) {
    case Document::Null:
        return QJsonValue::Null;
    case Document::False:
    case Document::True:
        return QJsonValue::Bool;
    // Both number kinds report Double, since Qt's type enumeration has just one for numbers;
    // storedInteger tells them apart.
    case Document::Integer:
    case Document::Double:
        return QJsonValue::Double;
    case Document::String:
        return QJsonValue::String;
    case Document::Array:
        return QJsonValue::Array;
    case Document::Object:
        return QJsonValue::Object;
    }
    return QJsonValue::Undefined;
}

bool JsonNode::toBool(bool defaultValue) const
{
    if (!m_document)
        return defaultValue;
    switch (m_document->entries[m_index].kind) {
    case Document::True:
        return true;
    case Document::False:
        return false;
    default:
        return defaultValue;
    }
}

double JsonNode::toDouble(double defaultValue) const
{
    if (!m_document)
        return defaultValue;
    const Entry &entry = m_document->entries[m_index];
    // Beyond 2^53 this conversion rounds; callers that need every digit ask storedInteger first.
    if (entry.kind == Document::Integer)
        return double(entry.integer);
    if (entry.kind == Document::Double)
        return entry.number;
    return defaultValue;
}

std::optional<qint64> JsonNode::storedInteger() const
{
    if (!m_document || m_document->entries[m_index].kind != Document::Integer)
        return std::nullopt;
    return m_document->entries[m_index].integer;
}

QString JsonNode::toString() const
{
    if (!isString())
        return QString();
    const Entry &entry = m_document->entries[m_index];
    // These bytes may hold unpaired surrogates or a leading U+FEFF, which QString::fromUtf8 would
    // replace or drop.
    if (entry.fromQt)
        return unitsOf(m_document->utf8(entry));
    const QByteArrayView utf8 = m_document->utf8(entry);
    QString text = QString::fromUtf8(utf8);
    // The conversion leaves room for a unit a byte: a text of wide characters, which the store
    // may keep for long, is given back what it does not use.
    if (utf8.size() - text.size() >= 8)
        text.squeeze();
    return text;
}

namespace {

// One step of a 64-bit mix (the finaliser of MurmurHash3): cheap, and every input bit reaches
// every output bit.
quint64 mixed(quint64 hash, quint64 value)
{
    hash ^= value;
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    return hash;
}

} // namespace

size_t JsonNode::contentHash(size_t seed) const
{
    if (!m_document)
        return seed;
    // The value's entries lie side by side, names included, and so do their texts as a rule:
    // the entries are mixed one by one, the texts hashed in runs of adjacent bytes (a string's
    // length, mixed with its entry, marks where it ends).
    const std::vector<Document::Entry> &entries = m_document->entries;
    const char *text = m_document->text.constData();
    quint64 hash = seed;
    size_t textHash = seed;
    quint32 runStart = 0;
    quint32 runEnd = 0;
    const quint32 end = m_document->endOf(m_index);
    for (quint32 index = m_index; index < end; ++index) {
        const Document::Entry &entry = entries[index];
        // Kind, origin flag and count take separate bits of one word. The offset and the
        // container's end are left out because they depend on where the value lies in its
        // document. As the origin is mixed in, a string laid out from Qt hashes differently from
        // the same text read directly.
        hash = mixed(hash,
                     quint64(entry.kind) | quint64(entry.fromQt) << 8 | quint64(entry.count) << 16);
        if (entry.kind == Document::String) {
            // A gap closes the run: with strings at 10 to 13, 13 to 18 and 20 to 24, the bytes 10
            // to 18 are hashed together once the third is met.
            if (entry.offset != runEnd) {
                textHash = qHashBits(text + runStart, runEnd - runStart, textHash);
                runStart = entry.offset;
            }
            runEnd = entry.offset + entry.count;
        } else if (entry.kind == Document::Integer) {
            hash = mixed(hash, quint64(entry.integer));
        } else if (entry.kind == Document::Double) {
            // The bit pattern is hashed, so 0.0 and -0.0 differ although they compare equal.
            quint64 bits = 0;
            std::memcpy(&bits, &entry.number, sizeof bits);
            hash = mixed(hash, bits);
        }
    }
    // The last run is still open when the loop ends; without this call its texts would not count.
    textHash = qHashBits(text + runStart, runEnd - runStart, textHash);
    return size_t(mixed(hash, textHash));
}

QByteArrayView JsonNode::utf8() const
{
    if (!isString())
        return {};
    // The view points into the document's buffer and copies nothing.
    return m_document->utf8(m_document->entries[m_index]);
}

bool JsonNode::isPlainUtf8String() const
{
    // False for strings laid out from Qt, whose bytes need not be valid UTF-8.
    return isString() && !m_document->entries[m_index].fromQt;
}

qsizetype JsonNode::size() const
{
    // The kind is checked first because a string's count is a byte length, which must not pass for
    // a number of elements.
    if (!isArray() && !isObject())
        return 0;
    return m_document->entries[m_index].count;
}

JsonNode JsonNode::value(QLatin1StringView key) const
{
    JsonNode found;
    if (!isObject())
        return found;
    // The walk does not stop at a match, so the last of repeated names wins: {"a":1,"a":2} gives
    // 2. Each call costs a pass over all the members.
    for (auto it = begin(); it != end(); ++it) {
        if (sameName(it.key(), key))
            found = *it;
    }
    return found;
}

JsonNode::const_iterator::const_iterator(const Document *document, quint32 index, bool members)
    : m_document(document)
    , m_index(index)
    , m_members(members)
{ }

JsonNode JsonNode::const_iterator::operator*() const
{
    // Among members the iterator stands on the name, and the value is the next entry.
    return JsonNode(m_document, m_members ? m_index + 1 : m_index);
}

JsonNode::const_iterator &JsonNode::const_iterator::operator++()
{
    // Steps over the whole value, however deep. In {"a":[1,2],"b":3} the name a is entry 1 and its
    // array entry 2, which ends at 5, where the name b lies.
    m_index = m_document->endOf(m_members ? m_index + 1 : m_index);
    return *this;
}

QByteArrayView JsonNode::const_iterator::key() const
{
    if (!m_members)
        return {};
    return m_document->utf8(m_document->entries[m_index]);
}

JsonNode::const_iterator JsonNode::begin() const
{
    if (!isArray() && !isObject())
        return {};
    // In an empty container the entry after it is also its end, so a loop does not run.
    return const_iterator(m_document, m_index + 1, isObject());
}

JsonNode::const_iterator JsonNode::end() const
{
    if (!isArray() && !isObject())
        return {};
    return const_iterator(m_document, m_document->entries[m_index].end, isObject());
}

QJsonValue JsonNode::toJsonValue() const
{
    switch (type()) {
    case QJsonValue::Undefined:
        return QJsonValue(QJsonValue::Undefined);
    case QJsonValue::Null:
        return QJsonValue(QJsonValue::Null);
    case QJsonValue::Bool:
        return toBool();
    case QJsonValue::Double:
        // Kept whole, so that an integer survives the way to Qt's values and back without
        // rounding.
        if (const auto integer = storedInteger())
            return *integer;
        return toDouble();
    case QJsonValue::String:
        return toString();
    case QJsonValue::Array: {
        QJsonArray array;
        for (const JsonNode element : *this)
            array.append(element.toJsonValue());
        return array;
    }
    case QJsonValue::Object: {
        // Inserting a name again replaces its value, which agrees with value(): the last one
        // counts.
        QJsonObject object;
        for (auto it = begin(); it != end(); ++it)
            object.insert(JsonNode(m_document, it.m_index).toString(), (*it).toJsonValue());
        return object;
    }
    }
    return QJsonValue(QJsonValue::Undefined);
}

JsonTree::JsonTree()
    : m_document(emptyObject())
{ }

std::optional<JsonTree> JsonTree::parseObject(const QByteArray &bytes)
{
    auto document = JsonDomReader::readObject(bytes);
    if (!document)
        return std::nullopt;
    JsonTree tree;
    tree.m_document = std::move(document);
    return tree;
}

JsonTree JsonTree::fromJson(const QByteArray &bytes)
{
    std::optional<JsonTree> tree = readObject(bytes);
    // A text that cannot be read gives an empty object here; readObject is the call that lets a
    // caller notice the failure.
    return tree ? std::move(*tree) : JsonTree();
}

std::optional<JsonTree> JsonTree::readObject(const QByteArray &bytes)
{
    // Offsets and counts are held in 32 bits, so an oversized text is refused before either parser
    // runs.
    if (bytes.size() >= std::numeric_limits<qint32>::max())
        return std::nullopt;
    if (auto tree = parseObject(bytes))
        return tree;
    // Qt's parser refuses what simdjson refuses, and reads the few texts simdjson leaves to it.
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    // Valid JSON whose outermost value is an array is refused as well.
    if (document.isObject())
        return fromObject(document.object());
    return std::nullopt;
}

JsonTree JsonTree::fromObject(const QJsonObject &object)
{
    JsonTree tree;
    tree.m_document = laidOut(object);
    return tree;
}

JsonTree JsonTree::fromValue(const QJsonValue &value)
{
    JsonTree tree;
    // Undefined is the absence of a document, which makes root() an undefined node; null, by
    // contrast, is laid out as an entry.
    if (value.isUndefined())
        tree.m_document.reset();
    else
        tree.m_document = laidOut(value);
    return tree;
}

JsonNode JsonTree::root() const &
{
    if (!m_document)
        return JsonNode();
    // The outermost value is laid out first, so it is entry 0.
    return JsonNode(m_document.get(), 0);
}
