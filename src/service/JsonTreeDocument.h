#pragma once

#include "JsonTree.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// The flat layout of a JsonTree: one entry per value in the order written, each container
// followed by what it holds.
struct JsonNode::Document
{
    enum Kind : quint8 { Null, False, True, Integer, Double, String, Array, Object };

    // Sixteen bytes: a sync holds one for every value of its pages until it has read them.
    struct Entry
    {
        // Members, elements, or a string's length in bytes.
        quint32 count = 0;
        Kind kind = Null;
        // A string Qt held, which may hold what UTF-8 cannot: unpaired surrogates (kept as the
        // three bytes of their own unit) and a leading U+FEFF.
        bool fromQt = false;
        union {
            qint64 integer = 0;
            double number;
            // A string's first byte in the text.
            quint32 offset;
            // An array's or an object's: the index past it and everything inside it.
            quint32 end;
        };
    };

    // The strings, with their escapes resolved, one after another.
    QByteArray text;
    std::vector<Entry> entries;

    QByteArrayView utf8(const Entry &entry) const
    {
        return QByteArrayView(text.constData() + entry.offset, entry.count);
    }
    // The index past the value at `index` and everything inside it.
    quint32 endOf(quint32 index) const
    {
        const Entry &entry = entries[index];
        return entry.kind == Array || entry.kind == Object ? entry.end : index + 1;
    }
};

static_assert(sizeof(JsonNode::Document::Entry) == 16);
