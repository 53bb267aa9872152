#include "TaskRecordTexts.h"

#include "JsonReading.h"
#include "JsonTree.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

#include <cmath>

namespace {

std::optional<QString> nonBlankTrimmed(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    QString text = trimmedText(value.toString());
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Nested arrays are read recursively; the depth is bounded by the JSON parser's own limit.
std::optional<QString> richText(const QJsonValue &value)
{
    if (value.isString())
        return nonBlankTrimmed(value);
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (auto text = nonBlankTrimmed(object.value(QLatin1String("text"))))
            return text;
        return nonBlankTrimmed(object.value(QLatin1String("name")));
    }
    if (value.isArray()) {
        QString joined;
        bool any = false;
        for (const QJsonValue &element : value.toArray()) {
            if (const auto text = richText(element)) {
                joined += *text;
                any = true;
            }
        }
        if (!any)
            return std::nullopt;
        return joined;
    }
    return std::nullopt;
}

// "round" as decimal digits when it is a whole number, else "1".
QString roundText(const QJsonValue &value)
{
    if (value.isDouble()) {
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong)
            return QString::number(variant.toLongLong());
        const double number = value.toDouble();
        if (std::isfinite(number) && std::trunc(number) == number)
            return QString::number(number, 'f', 0);
    }
    return QStringLiteral("1");
}

} // namespace

std::optional<QString> jsonTitleText(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isString())
        return trimmedText(value.toString());
    return richText(value);
}

std::optional<QString> jsonTitleText(const JsonNode &value)
{
    // A plain string, the common title, is read without a Qt JSON value in between.
    if (value.isString())
        return trimmedText(value.toString());
    return jsonTitleText(value.toJsonValue());
}

std::optional<QString> jsonRichText(const QJsonValue &value)
{
    return richText(value);
}

namespace {

// The same text in every interface language: it is the record's value, which the notices read
// the reason out of.
QString returnText(const QString &round, const QString &reason)
{
    return QStringLiteral("第%1次退回：%2").arg(round, reason);
}

} // namespace

QString reviewReturnText(const QJsonObject &feedback)
{
    const QString reason = jsonText(feedback.value(QLatin1String("reason"))).value_or(QString());
    return returnText(roundText(feedback.value(QLatin1String("round"))), reason);
}

QString reviewReturnText(const JsonNode &feedback)
{
    // Read off the node: the entry is not made a Qt object first.
    const QString reason = jsonText(feedback.value(QLatin1String("reason"))).value_or(QString());
    return returnText(roundText(feedback.value(QLatin1String("round")).toJsonValue()), reason);
}
