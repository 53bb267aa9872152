#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

#include <iterator>
#include <memory>
#include <optional>

// A value inside a JsonTree: a small handle, valid while a tree holding its document lives.
// It reads as QJsonValue reads: a missing member is undefined, and asking a value of another
// kind for its object or its array gives an empty one.
class JsonNode
{
public:
    struct Document;

    JsonNode() = default;

    QJsonValue::Type type() const;
    bool isUndefined() const { return type() == QJsonValue::Undefined; }
    bool isNull() const { return type() == QJsonValue::Null; }
    bool isBool() const { return type() == QJsonValue::Bool; }
    bool isDouble() const { return type() == QJsonValue::Double; }
    bool isString() const { return type() == QJsonValue::String; }
    bool isArray() const { return type() == QJsonValue::Array; }
    bool isObject() const { return type() == QJsonValue::Object; }

    bool toBool(bool defaultValue = false) const;
    double toDouble(double defaultValue = 0) const;
    // A number written without fraction or exponent that fits 64 bits, exactly as written.
    std::optional<qint64> storedInteger() const;
    QString toString() const;
    // A string's UTF-8 bytes with its escapes resolved; empty for any other value.
    QByteArrayView utf8() const;
    // Whether this is a string whose text is its utf8() read as UTF-8, as it is for every string
    // simdjson read; a string Qt held may keep what UTF-8 cannot (see Document::Entry::fromQt).
    bool isPlainUtf8String() const;

    JsonNode toObject() const { return isObject() ? *this : JsonNode(); }
    JsonNode toArray() const { return isArray() ? *this : JsonNode(); }
    // Members of an object or elements of an array; 0 for any other value.
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // The member named `key`; of repeated names the last, as QJsonObject keeps it.
    JsonNode value(QLatin1StringView key) const;

    // Walks an array's elements or an object's member values in the order written.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = JsonNode;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = JsonNode;

        const_iterator() = default;
        JsonNode operator*() const;
        const_iterator &operator++();
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator &other) const { return m_index != other.m_index; }
        // The member's name, for an object.
        QByteArrayView key() const;

    private:
        friend class JsonNode;
        const_iterator(const Document *document, quint32 index, bool members);
        const Document *m_document = nullptr;
        quint32 m_index = 0;
        bool m_members = false;
    };
    const_iterator begin() const;
    const_iterator end() const;

    // The same value as Qt's JSON types hold it.
    QJsonValue toJsonValue() const;

    // A hash of the value as written: its kind, numbers, texts and, inside, names and order. Equal
    // values hash alike; a value written otherwise (another order of names, 1.0 for 1) may not.
    size_t contentHash(size_t seed = 0) const;

private:
    friend class JsonTree;
    JsonNode(const Document *document, quint32 index)
        : m_document(document)
        , m_index(index)
    { }

    const Document *m_document = nullptr;
    quint32 m_index = 0;
};

// A parsed JSON document laid out flat: one small entry per value, the strings' text side by side
// in one buffer. Reading a record from it costs no allocation per member, which matters for the
// thousands of records of a sync. Copies share the document.
class JsonTree
{
public:
    // An empty object.
    JsonTree();

    // The object the bytes hold; an empty object when they hold none. Text is read by simdjson;
    // what it refuses, or might read otherwise than Qt does, is read by Qt's parser, so that both
    // give the same answers alike.
    static JsonTree fromJson(const QByteArray &bytes);
    // The same, but nothing when the bytes are not one JSON object that a reader accepts (text
    // that is not JSON or is cut off, another top-level value, invalid UTF-8, a number out of a
    // double's range, nesting deeper than the readers allow).
    static std::optional<JsonTree> readObject(const QByteArray &bytes);
    // The object in `bytes` as simdjson reads it, when they are exactly one JSON object (RFC 8259)
    // and nothing in it could read otherwise than in Qt: no unpaired surrogate, no string starting
    // with U+FEFF, no number too small for a double, at most 1000 levels deep.
    static std::optional<JsonTree> parseObject(const QByteArray &bytes);
    static JsonTree fromObject(const QJsonObject &object);
    // A tree whose root is `value` (undefined stays undefined).
    static JsonTree fromValue(const QJsonValue &value);

    // Nodes point into the tree's document: a temporary tree has no root to give.
    JsonNode root() const &;
    JsonNode root() const && = delete;

private:
    std::shared_ptr<const JsonNode::Document> m_document;
};
