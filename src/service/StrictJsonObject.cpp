/*
 * Wraps one JSON object and reads typed fields from it, remembering the first thing that went
 * wrong. The required readers go through take(), which reports missing keys, and then check the
 * kind themselves. A caller can therefore read its fields in a row and ask ok() once at the end,
 * before using the values.
 */
#include "StrictJsonObject.h"

#include <QJsonValue>
#include <QVariant>

#include <cmath>

StrictJsonObject::StrictJsonObject(const QJsonValue &value)
{
    if (value.isObject())
        m_object = value.toObject();
    else
        fail(value.isUndefined() || value.isNull() ? RecordDecodingError::Reason::MissingKey
                                                   : RecordDecodingError::Reason::WrongType,
             QString());
}

std::optional<qint64> StrictJsonObject::integralNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Numbers held as integers are taken unrounded; through a double, 9007199254740993 would
    // become 9007199254740992.
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double number = value.toDouble();
    // 2^63 is one past the largest qint64, so the upper bound is excluded while -2^63 is allowed.
    if (!std::isfinite(number) || std::trunc(number) != number || number >= 9223372036854775808.0
        || number < -9223372036854775808.0)
        return std::nullopt;
    return qint64(number);
}

void StrictJsonObject::fail(RecordDecodingError::Reason reason, const QString &key)
{
    // Keeping the first failure matters for a missing key: take() records MissingKey, and the
    // WrongType that text() then reports is ignored.
    if (!m_failure)
        m_failure = RecordDecodingError(reason, key);
}

QJsonValue StrictJsonObject::take(const QString &key)
{
    // Undefined matches no kind, so the readers calling this fall through to their defaults.
    if (m_failure)
        return QJsonValue(QJsonValue::Undefined);
    const QJsonValue value = m_object.value(key);
    // Null in a required field reads as missing, as a missing key does.
    if (value.isUndefined() || value.isNull())
        fail(RecordDecodingError::Reason::MissingKey, key);
    return value;
}

QString StrictJsonObject::text(const QString &key)
{
    const QJsonValue value = take(key);
    if (value.isString())
        return value.toString();
    fail(RecordDecodingError::Reason::WrongType, key);
    return {};
}

qint64 StrictJsonObject::integer(const QString &key)
{
    const QJsonValue value = take(key);
    if (const auto number = integralNumber(value))
        return *number;
    fail(RecordDecodingError::Reason::WrongType, key);
    return 0;
}

bool StrictJsonObject::boolean(const QString &key)
{
    const QJsonValue value = take(key);
    if (value.isBool())
        return value.toBool();
    fail(RecordDecodingError::Reason::WrongType, key);
    return false;
}

std::optional<QString> StrictJsonObject::optionalText(const QString &key)
{
    if (m_failure)
        return std::nullopt;
    const QJsonValue value = m_object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isString())
        return value.toString();
    fail(RecordDecodingError::Reason::WrongType, key);
    return std::nullopt;
}
