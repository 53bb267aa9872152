#pragma once

#include "JsonTree.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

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

private:
    QHash<QByteArray, QString> m_texts;
};
