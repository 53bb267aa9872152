#pragma once

#include "JsonTreeDocument.h"

#include <QByteArray>

#include <memory>
#include <string_view>

namespace simdjson::dom {
class element;
}

// Reads JSON text with simdjson's DOM into a tree's flat layout. It refuses, besides what
// simdjson refuses, whatever might read otherwise than in Qt's parser: a string starting with
// U+FEFF, a number too small for a double, more than 1000 levels; Qt's parser reads those.
class JsonDomReader
{
public:
    // The document of `bytes` when they are exactly one JSON object this reader takes.
    static std::shared_ptr<JsonNode::Document> readObject(const QByteArray &bytes);
    // Frees the buffers of this thread's kept parser, which stay at the size of the largest
    // answer it read (several times that answer) until then.
    static void releaseKeptParser();

private:
    JsonDomReader(JsonNode::Document &document, const QByteArray &bytes);

    bool read(const simdjson::dom::element &root);
    quint32 add(JsonNode::Document::Kind kind);
    bool append(const simdjson::dom::element &element);
    bool appendArray(const simdjson::dom::element &element);
    bool appendObject(const simdjson::dom::element &element);
    bool appendString(std::string_view text);
    void appendNumber(double number);
    void close(quint32 index, quint32 count);
    bool mayUnderflow() const;

    JsonNode::Document &m_document;
    const QByteArray &m_bytes;
    // Bytes of the document's text written so far.
    qsizetype m_textSize = 0;
    bool m_zeroFraction = false;
};
