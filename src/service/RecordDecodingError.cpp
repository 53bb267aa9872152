/*
 * Describes a failed decoding by its reason and a key path. The path grows from the inside out, as
 * each call of under() returns a new error with one more prefix.
 */
#include "RecordDecodingError.h"

#include "ErrorText.h"

// m_what is built from m_key because `key` has been moved from; m_key must stay declared before
// m_what.
RecordDecodingError::RecordDecodingError(Reason reason, QString key)
    : m_reason(reason)
    , m_key(std::move(key))
    , m_what((QStringLiteral("record decoding failed at ") + m_key).toUtf8())
{ }

QString RecordDecodingError::userMessage() const
{
    if (m_reason == Reason::MissingKey)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未能读取数据，因为数据缺失。"));
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未能读取数据，因为它的格式不正确。"));
}

QString RecordDecodingError::errorDescription() const
{
    return errorText(userMessage());
}

const char *RecordDecodingError::what() const noexcept
{
    return m_what.constData();
}

// Under "items", "[2]" becomes "items[2]"; under "items[2]", "version" becomes "items[2].version".
RecordDecodingError RecordDecodingError::under(const QString &prefix) const
{
    if (m_key.isEmpty())
        return {m_reason, prefix};
    return {m_reason,
            m_key.startsWith(QLatin1Char('[')) ? prefix + m_key
                                               : prefix + QLatin1Char('.') + m_key};
}
