#include "JsonTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

struct JsonNode::Document
{
    enum Kind : quint8 { Null, False, True, Integer, Double, String, Array, Object };

    struct Entry
    {
        // The index past this value and everything inside it.
        quint32 end = 0;
        // Members, elements, or a string's length in bytes.
        quint32 count = 0;
        Kind kind = Null;
        // A string held in `decoded` rather than in `source`.
        bool decoded = false;
        union {
            qint64 integer = 0;
            double number;
            quint32 offset;
        };
    };

    QByteArray source;
    // Strings that held escapes, resolved.
    QByteArray decoded;
    std::vector<Entry> entries;

    const char *text(const Entry &entry) const
    {
        return (entry.decoded ? decoded.constData() : source.constData()) + entry.offset;
    }
    QByteArrayView utf8(const Entry &entry) const
    {
        return QByteArrayView(text(entry), entry.count);
    }
};

namespace {

using Document = JsonNode::Document;
using Entry = Document::Entry;

// Deeper documents are left to Qt's parser, whose own limit is higher.
constexpr int depthLimit = 1000;
// 2^63: the first double beyond the signed 64-bit range.
constexpr double int64Limit = 9223372036854775808.0;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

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

// A strict reader of RFC 8259 text. It refuses whatever it is unsure of (numbers beyond a double's
// range, very deep nesting, anything but white space around the value), leaving it to Qt's
// parser.
class Parser
{
public:
    explicit Parser(Document &document)
        : m_document(document)
        , m_begin(document.source.constData())
        , m_at(m_begin)
        , m_end(m_begin + document.source.size())
    { }

    bool parse(bool requireObject)
    {
        skipSpace();
        if (requireObject && (m_at == m_end || *m_at != '{'))
            return false;
        if (!parseValue(0))
            return false;
        skipSpace();
        return m_at == m_end;
    }

private:
    Document &m_document;
    const char *m_begin;
    const char *m_at;
    const char *m_end;

    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    quint32 add(Document::Kind kind)
    {
        const auto index = quint32(m_document.entries.size());
        Entry &entry = m_document.entries.emplace_back();
        entry.kind = kind;
        entry.end = index + 1;
        return index;
    }

    bool parseValue(int depth)
    {
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '{':
            return parseContainer(depth + 1, Document::Object);
        case '[':
            return parseContainer(depth + 1, Document::Array);
        case '"':
            return parseString();
        case 't':
            return parseLiteral("true", Document::True);
        case 'f':
            return parseLiteral("false", Document::False);
        case 'n':
            return parseLiteral("null", Document::Null);
        default:
            return parseNumber();
        }
    }

    bool parseLiteral(QByteArrayView word, Document::Kind kind)
    {
        if (m_end - m_at < word.size() || QByteArrayView(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        add(kind);
        return true;
    }

    bool parseContainer(int depth, Document::Kind kind)
    {
        if (depth > depthLimit)
            return false;
        const bool isObject = kind == Document::Object;
        const char close = isObject ? '}' : ']';
        const quint32 index = add(kind);
        ++m_at;
        skipSpace();
        quint32 count = 0;
        if (m_at < m_end && *m_at == close) {
            ++m_at;
        } else {
            for (;;) {
                if (isObject) {
                    if (m_at == m_end || *m_at != '"' || !parseString())
                        return false;
                    skipSpace();
                    if (m_at == m_end || *m_at != ':')
                        return false;
                    ++m_at;
                    skipSpace();
                }
                if (!parseValue(depth))
                    return false;
                ++count;
                skipSpace();
                if (m_at == m_end)
                    return false;
                if (*m_at == ',') {
                    ++m_at;
                    skipSpace();
                    continue;
                }
                if (*m_at != close)
                    return false;
                ++m_at;
                break;
            }
        }
        Entry &entry = m_document.entries[index];
        entry.count = count;
        entry.end = quint32(m_document.entries.size());
        return true;
    }

    // Steps over one well-formed UTF-8 sequence of two to four bytes: no overlong form, no
    // surrogate, nothing beyond U+10FFFF.
    bool skipMultibyte()
    {
        const auto byte = [this](qsizetype i) { return uchar(m_at[i]); };
        const auto isTail = [](uchar b) { return (b & 0xC0) == 0x80; };
        const uchar lead = byte(0);
        const qsizetype left = m_end - m_at;
        if (lead >= 0xC2 && lead <= 0xDF) {
            if (left < 2 || !isTail(byte(1)))
                return false;
            m_at += 2;
            return true;
        }
        if (lead >= 0xE0 && lead <= 0xEF) {
            if (left < 3 || !isTail(byte(1)) || !isTail(byte(2)))
                return false;
            if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F))
                return false;
            m_at += 3;
            return true;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            if (left < 4 || !isTail(byte(1)) || !isTail(byte(2)) || !isTail(byte(3)))
                return false;
            if ((lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F))
                return false;
            m_at += 4;
            return true;
        }
        return false;
    }

    // Steps over plain string content up to a quote or a backslash.
    bool skipPlain()
    {
        while (m_at < m_end) {
            const auto c = uchar(*m_at);
            if (c == '"' || c == '\\')
                return true;
            if (c < 0x20)
                return false;
            if (c < 0x80)
                ++m_at;
            else if (!skipMultibyte())
                return false;
        }
        return false;
    }

    void addString(bool decoded, qsizetype offset, qsizetype length)
    {
        Entry &entry = m_document.entries[add(Document::String)];
        entry.decoded = decoded;
        entry.offset = quint32(offset);
        entry.count = quint32(length);
    }

    bool parseString()
    {
        ++m_at;
        const char *start = m_at;
        if (!skipPlain())
            return false;
        if (*m_at == '"') {
            addString(false, start - m_begin, m_at - start);
            ++m_at;
            return true;
        }
        // Escapes: the text is written out resolved.
        QByteArray &out = m_document.decoded;
        const qsizetype offset = out.size();
        out.append(start, m_at - start);
        while (*m_at == '\\') {
            if (!appendEscape(out))
                return false;
            const char *run = m_at;
            if (!skipPlain())
                return false;
            out.append(run, m_at - run);
        }
        addString(true, offset, out.size() - offset);
        ++m_at;
        return true;
    }

    std::optional<char32_t> readHex4()
    {
        if (m_end - m_at < 4)
            return std::nullopt;
        char32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexValue(m_at[i]);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + char32_t(digit);
        }
        m_at += 4;
        return value;
    }

    bool appendEscape(QByteArray &out)
    {
        ++m_at;
        if (m_at == m_end)
            return false;
        const char c = *m_at++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            out.append(c);
            return true;
        case 'b':
            out.append('\b');
            return true;
        case 'f':
            out.append('\f');
            return true;
        case 'n':
            out.append('\n');
            return true;
        case 'r':
            out.append('\r');
            return true;
        case 't':
            out.append('\t');
            return true;
        case 'u':
            break;
        default:
            return false;
        }
        const auto unit = readHex4();
        if (!unit)
            return false;
        if (*unit >= 0xD800 && *unit <= 0xDBFF && m_end - m_at >= 6 && m_at[0] == '\\'
            && m_at[1] == 'u') {
            const char *pair = m_at;
            m_at += 2;
            const auto low = readHex4();
            if (!low)
                return false;
            if (*low >= 0xDC00 && *low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00));
                return true;
            }
            m_at = pair;
        }
        // A surrogate without its other half is kept as it is, encoded like any other unit.
        appendUtf8(out, *unit);
        return true;
    }

    bool skipDigits()
    {
        if (m_at == m_end || !isDigit(*m_at))
            return false;
        while (m_at < m_end && isDigit(*m_at))
            ++m_at;
        return true;
    }

    bool parseNumber()
    {
        const char *start = m_at;
        if (*m_at == '-')
            ++m_at;
        if (m_at == m_end)
            return false;
        if (*m_at == '0')
            ++m_at;
        else if (!skipDigits())
            return false;
        bool whole = true;
        if (m_at < m_end && *m_at == '.') {
            whole = false;
            ++m_at;
            if (!skipDigits())
                return false;
        }
        if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
            whole = false;
            ++m_at;
            if (m_at < m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (!skipDigits())
                return false;
        }
        // As Qt keeps numbers: whole ones that fit 64 bits as integers (exactly when written
        // without fraction or exponent), anything else as a double.
        if (whole) {
            qint64 integer = 0;
            const auto [end, error] = std::from_chars(start, m_at, integer);
            if (error == std::errc() && end == m_at) {
                m_document.entries[add(Document::Integer)].integer = integer;
                return true;
            }
        }
        double number = 0;
        const auto [end, error] = std::from_chars(start, m_at, number);
        if (error != std::errc() || end != m_at || !std::isfinite(number))
            return false;
        if (std::trunc(number) == number && number >= -int64Limit && number < int64Limit) {
            m_document.entries[add(Document::Integer)].integer = qint64(number);
            return true;
        }
        m_document.entries[add(Document::Double)].number = number;
        return true;
    }
};

std::shared_ptr<Document> parsed(const QByteArray &bytes, bool requireObject)
{
    if (bytes.size() >= std::numeric_limits<qint32>::max())
        return nullptr;
    auto document = std::make_shared<Document>();
    document->source = bytes;
    // About one value per dozen bytes in the service's answers.
    document->entries.reserve(size_t(bytes.size() / 12 + 4));
    Parser parser(*document);
    if (!parser.parse(requireObject))
        return nullptr;
    if (document->entries.capacity() > document->entries.size() * 3 / 2)
        document->entries.shrink_to_fit();
    return document;
}

// UTF-16 as UTF-8, an unpaired surrogate kept as the three bytes of its own unit.
void appendUnits(QByteArray &out, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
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
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = uchar(bytes[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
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

// Lays out a value Qt holds, as the parser would have laid out its text.
void appendValue(Document &document, const QJsonValue &value)
{
    const auto index = quint32(document.entries.size());
    Entry &entry = document.entries.emplace_back();
    entry.end = index + 1;
    switch (value.type()) {
    case QJsonValue::Bool:
        entry.kind = value.toBool() ? Document::True : Document::False;
        return;
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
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
        entry.decoded = true;
        entry.offset = quint32(document.decoded.size());
        appendUnits(document.decoded, value.toString());
        document.entries[index].count = quint32(document.decoded.size() - entry.offset);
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
    static const std::shared_ptr<const Document> document = parsed(QByteArrayLiteral("{}"), true);
    return document;
}

bool sameName(QByteArrayView utf8, QLatin1StringView name)
{
    // Names beyond ASCII are spelt apart in the two encodings.
    for (const char c : name) {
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
    // Escaped text may hold what UTF-8 cannot: unpaired surrogates, a leading U+FEFF.
    if (entry.decoded)
        return unitsOf(m_document->utf8(entry));
    return QString::fromUtf8(m_document->text(entry), entry.count);
}

QByteArrayView JsonNode::utf8() const
{
    if (!isString())
        return {};
    return m_document->utf8(m_document->entries[m_index]);
}

qsizetype JsonNode::size() const
{
    if (!isArray() && !isObject())
        return 0;
    return m_document->entries[m_index].count;
}

JsonNode JsonNode::value(QLatin1StringView key) const
{
    JsonNode found;
    if (!isObject())
        return found;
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
    return JsonNode(m_document, m_members ? m_index + 1 : m_index);
}

JsonNode::const_iterator &JsonNode::const_iterator::operator++()
{
    m_index = m_document->entries[m_members ? m_index + 1 : m_index].end;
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
    auto document = parsed(bytes, true);
    if (!document)
        return std::nullopt;
    JsonTree tree;
    tree.m_document = std::move(document);
    return tree;
}

JsonTree JsonTree::fromJson(const QByteArray &bytes)
{
    // Offsets are 32 bits wide.
    if (bytes.size() >= std::numeric_limits<qint32>::max())
        return JsonTree();
    if (auto tree = parseObject(bytes))
        return std::move(*tree);
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (document.isObject())
        return fromObject(document.object());
    return JsonTree();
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
    return JsonNode(m_document.get(), 0);
}
