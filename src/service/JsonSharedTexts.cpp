#include "JsonSharedTexts.h"

QString JsonSharedTexts::text(const JsonNode &string)
{
    if (!string.isString())
        return QString();
    // Keyed by the bytes alone: what a string Qt held may keep that UTF-8 cannot (an unpaired
    // surrogate, a leading U+FEFF) is never in a string simdjson read, so equal bytes are always
    // the same text.
    const QByteArrayView bytes = string.utf8();
    if (const auto found = m_texts.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        found != m_texts.cend())
        return *found;
    const QString text = string.toString();
    m_texts.insert(bytes.toByteArray(), text);
    return text;
}

std::optional<QString> JsonSharedTexts::optionalText(const JsonNode &value)
{
    if (!value.isString())
        return std::nullopt;
    return text(value);
}
