#pragma once

#include "RecordDecodingError.h"

#include <QJsonObject>
#include <QString>

#include <optional>

class QJsonValue;

// Reads the fields of a record decoded by field name. Each key must hold exactly its JSON kind:
// a string for text, an integral number for integers, true or false for a boolean; null counts
// only where a field is optional. The first failure is kept and every later read gives a default.
class StrictJsonObject
{
public:
    explicit StrictJsonObject(const QJsonValue &value);

    QString text(const QString &key);
    qint64 integer(const QString &key);
    bool boolean(const QString &key);
    // A missing key or null gives absent.
    std::optional<QString> optionalText(const QString &key);

    bool ok() const { return !m_failure.has_value(); }
    std::optional<RecordDecodingError> failure() const { return m_failure; }

    // An integral JSON number within the signed 64-bit range (3.0 counts, 3.5 does not).
    static std::optional<qint64> integralNumber(const QJsonValue &value);

private:
    QJsonValue take(const QString &key);
    void fail(RecordDecodingError::Reason reason, const QString &key);

    QJsonObject m_object;
    std::optional<RecordDecodingError> m_failure;
};
