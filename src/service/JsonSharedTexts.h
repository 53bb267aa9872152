#pragma once

#include "JsonTree.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Texts that repeat across the records of one answer (kinds, project names, people), each made
// once: every record that reads the same string holds a shared copy of one text rather than a
// text of its own. Lives no longer than the reading of one answer.
class JsonSharedTexts
{
public:
    // The string's text, as JsonNode::toString() gives it.
    QString text(const JsonNode &string);
    // jsonText over the shared texts: absent for any value but a string.
    std::optional<QString> optionalText(const JsonNode &value);
    // The list of the string's text alone, one shared list per text (lists of one id repeat
    // across records as their texts do).
    QStringList textList(const JsonNode &string);

private:
    // A text made once, with the bytes it was made of; the entries lie in the order made.
    struct Entry
    {
        QByteArray bytes;
        QString text;
        // Made when first asked for.
        QStringList list;
    };
    // An open-addressed table at most half full, each slot holding its bytes' hash and the number
    // of its entry (0 for a free slot): a lookup compares bytes only where the hashes agree, and
    // is made tens of thousands of times. Growing moves the small slots alone, never a text.
    struct Slot
    {
        size_t hash = 0;
        quint32 entry = 0;
    };
    // The entry of the string's bytes, made when they are new; valid until the next call.
    Entry &entryOf(const JsonNode &string);
    void grow();

    std::vector<Slot> m_slots;
    std::vector<Entry> m_entries;
};
