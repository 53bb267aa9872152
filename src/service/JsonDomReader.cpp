#include "JsonDomReader.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

using Document = JsonNode::Document;

// Deeper documents are left to Qt's parser, whose own limit is higher.
constexpr size_t depthLimit = 1000;
// The largest answer for which a thread keeps its parser, whose buffers hold several times the
// answer's size.
constexpr size_t keptCapacity = 4 * 1024 * 1024;
// 2^63: the first double beyond the signed 64-bit range.
constexpr double domInt64Limit = 9223372036854775808.0;

// The parser this thread keeps for answers up to keptCapacity.
simdjson::dom::parser &keptParser()
{
    thread_local simdjson::dom::parser parser;
    return parser;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// At least as many values as the document the parser holds has, keys counted. simdjson's tape
// (its documented layout) opens with a root word that gives the number of its words; every value
// takes one or two words between the two root words, so their number bounds the values. Should
// that word ever read wrong, about one value per nine bytes, as the service's answers have one
// per ten or more.
size_t valueBound(const simdjson::dom::parser &parser, size_t size)
{
    const uint64_t root = parser.doc.tape ? parser.doc.tape[0] : 0;
    const uint64_t words = root & ((uint64_t(1) << 56) - 1);
    // No value is written in less than a byte or takes more than two words.
    if ((root >> 56) != 'r' || words < 3 || words > 2 * uint64_t(size) + 2)
        return size / 9 + 4;
    return size_t(words - 2);
}

} // namespace

void JsonDomReader::releaseKeptParser()
{
    // A fresh parser holds no buffers; the next answer allocates for its own size.
    keptParser() = simdjson::dom::parser();
}

std::shared_ptr<Document> JsonDomReader::readObject(const QByteArray &bytes)
{
    // Offsets are 32 bits wide.
    if (bytes.size() >= std::numeric_limits<qint32>::max())
        return nullptr;
    // Fresh buffers cost more to touch than the parse itself: a thread keeps its parser for
    // answers up to a few megabytes, and a larger answer gets a parser of its own.
    std::optional<simdjson::dom::parser> ownParser;
    const auto size = size_t(bytes.size());
    simdjson::dom::parser &parser = size <= keptCapacity ? keptParser() : ownParser.emplace();
    if (parser.max_depth() != depthLimit && parser.allocate(size, depthLimit))
        return nullptr;
    // The parser reads a padded copy of the bytes.
    simdjson::dom::element root;
    if (parser.parse(bytes.constData(), size).get(root)
        || root.type() != simdjson::dom::element_type::OBJECT)
        return nullptr;
    auto document = std::make_shared<Document>();
    // Room for as many values as the parse found, so that the list is neither grown (a copy) nor
    // trimmed (another). The strings' text, escapes resolved, is no longer than the bytes that
    // hold it.
    document->entries.reserve(valueBound(parser, size));
    document->text.resize(bytes.size());
    JsonDomReader reader(*document, bytes);
    if (!reader.read(root))
        return nullptr;
    document->text.truncate(reader.m_textSize);
    return document;
}

JsonDomReader::JsonDomReader(Document &document, const QByteArray &bytes)
    : m_document(document)
    , m_bytes(bytes)
{ }

bool JsonDomReader::read(const simdjson::dom::element &root)
{
    if (!append(root))
        return false;
    // Qt refuses a number that comes out as zero though it is not written as zero, which
    // simdjson takes.
    return !m_zeroFraction || !mayUnderflow();
}

quint32 JsonDomReader::add(Document::Kind kind)
{
    const auto index = quint32(m_document.entries.size());
    Document::Entry &entry = m_document.entries.emplace_back();
    entry.kind = kind;
    return index;
}

bool JsonDomReader::append(const simdjson::dom::element &element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::OBJECT:
        return appendObject(element);
    case Type::ARRAY:
        return appendArray(element);
    case Type::STRING: {
        std::string_view text;
        return !element.get_string().get(text) && appendString(text);
    }
    case Type::INT64: {
        int64_t integer = 0;
        if (element.get_int64().get(integer))
            return false;
        m_document.entries[add(Document::Integer)].integer = integer;
        return true;
    }
    case Type::UINT64: {
        // Only values from 2^63 up come as unsigned; Qt holds them as doubles.
        uint64_t integer = 0;
        if (element.get_uint64().get(integer))
            return false;
        m_document.entries[add(Document::Double)].number = double(integer);
        return true;
    }
    case Type::DOUBLE: {
        double number = 0;
        if (element.get_double().get(number))
            return false;
        appendNumber(number);
        return true;
    }
    case Type::BOOL: {
        bool flag = false;
        if (element.get_bool().get(flag))
            return false;
        add(flag ? Document::True : Document::False);
        return true;
    }
    case Type::NULL_VALUE:
        add(Document::Null);
        return true;
    }
    return false;
}

bool JsonDomReader::appendArray(const simdjson::dom::element &element)
{
    simdjson::dom::array array;
    if (element.get_array().get(array))
        return false;
    const quint32 index = add(Document::Array);
    quint32 count = 0;
    for (const simdjson::dom::element child : array) {
        if (!append(child))
            return false;
        ++count;
    }
    close(index, count);
    return true;
}

bool JsonDomReader::appendObject(const simdjson::dom::element &element)
{
    simdjson::dom::object object;
    if (element.get_object().get(object))
        return false;
    const quint32 index = add(Document::Object);
    quint32 count = 0;
    for (const simdjson::dom::key_value_pair member : object) {
        if (!appendString(member.key) || !append(member.value))
            return false;
        ++count;
    }
    close(index, count);
    return true;
}

bool JsonDomReader::appendString(std::string_view text)
{
    // Qt drops a leading U+FEFF written as such but keeps an escaped one; simdjson's text does
    // not tell the two apart.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        return false;
    if (text.size() > size_t(m_document.text.size() - m_textSize))
        return false;
    Document::Entry &entry = m_document.entries[add(Document::String)];
    entry.offset = quint32(m_textSize);
    entry.count = quint32(text.size());
    std::memcpy(m_document.text.data() + m_textSize, text.data(), text.size());
    m_textSize += qsizetype(text.size());
    return true;
}

// A number written with a fraction or an exponent, typed as Qt types it: a whole value that fits
// 64 bits is an integer.
void JsonDomReader::appendNumber(double number)
{
    if (number == 0)
        m_zeroFraction = true;
    if (std::trunc(number) == number && number >= -domInt64Limit && number < domInt64Limit) {
        m_document.entries[add(Document::Integer)].integer = qint64(number);
        return;
    }
    m_document.entries[add(Document::Double)].number = number;
}

void JsonDomReader::close(quint32 index, quint32 count)
{
    Document::Entry &entry = m_document.entries[index];
    entry.count = count;
    entry.end = quint32(m_document.entries.size());
}

// Whether any number of the text could be too small for a double: it then has a negative
// exponent or more than 300 zeros after its point.
bool JsonDomReader::mayUnderflow() const
{
    const char *begin = m_bytes.constData();
    const char *end = begin + m_bytes.size();
    qsizetype zeros = 0;
    for (const char *at = begin; at < end; ++at) {
        zeros = *at == '0' ? zeros + 1 : 0;
        if (zeros > 300)
            return true;
        if ((*at == 'e' || *at == 'E') && end - at > 2 && at[1] == '-' && isDigit(at[2]))
            return true;
    }
    return false;
}
