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
    // An open-addressed table at most half full, each slot holding its bytes' hash: a lookup
    // compares bytes only where the hashes agree, and is made tens of thousands of times.
    struct Slot
    {
        size_t hash = 0;
        bool used = false;
        QByteArray bytes;
        QString text;
        // Made when first asked for.
        QStringList list;
    };
    // The slot of the string's bytes, filled when they are new; valid until the next call.
    Slot &slotOf(const JsonNode &string);
    void grow();

    std::vector<Slot> m_slots;
    qsizetype m_count = 0;
};
