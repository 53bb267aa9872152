#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>

#include <optional>

// A JSON value from its literal text; an empty literal stands for a missing key.
inline QJsonValue jsonLiteral(const QByteArray &literal)
{
    if (literal.isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + literal + "]", &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad JSON literal %s: %s", literal.constData(), qPrintable(error.errorString()));
    return document.array().at(0);
}

inline QJsonObject jsonObjectLiteral(const QByteArray &literal)
{
    return jsonLiteral(literal).toObject();
}

// An optional as a QVariant for table columns: an invalid variant is absent.
template<typename T> QVariant optionalVariant(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}
