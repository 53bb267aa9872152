/*
 * Writes a JSON value out as text by recursion, so that two readings of one input can be compared
 * as strings.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

// A value written out with the kind of each number, for comparing two readings of one input.
inline QString jsonShape(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        // Seventeen significant digits tell any two different finite doubles apart. An integer 5
        // and a double 5 print the same digits, so the type name in front keeps them distinct.
        return QString::fromLatin1(value.toVariant().typeName()) + QLatin1Char(':')
            + QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::String:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QJsonValue::Array: {
        QString out = QStringLiteral("[");
        for (const QJsonValue element : value.toArray())
            out += jsonShape(element) + QLatin1Char(',');
        return out + QLatin1Char(']');
    }
    case QJsonValue::Object: {
        QString out = QStringLiteral("{");
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            out += it.key() + QLatin1Char('=') + jsonShape(it.value()) + QLatin1Char(',');
        return out + QLatin1Char('}');
    }
    default:
        return QString::number(int(value.type()));
    }
}
