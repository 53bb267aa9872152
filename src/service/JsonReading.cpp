/*
 * Turns loosely typed JSON values into optional C++ values, with one set of rules for Qt's values
 * and for tree nodes. The rules are templates in the unnamed namespace, and the public overloads
 * mostly just forward to them; storedInteger and elementsOf are overloaded to bridge the places
 * where the two value types differ. A value that does not fit comes back as nullopt, or as an
 * empty list or object where the return type is not optional.
 */
#include "JsonReading.h"

#include <QJsonValue>
#include <QVariant>

#include <cmath>

namespace {

// 2^63: the first double beyond the signed 64-bit range.
constexpr double int64Limit = 9223372036854775808.0;

// A number held as a whole 64-bit value rather than as a double.
std::optional<qint64> storedInteger(const QJsonValue &value)
{
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    return std::nullopt;
}

std::optional<qint64> storedInteger(const JsonNode &value)
{
    return value.storedInteger();
}

QJsonArray elementsOf(const QJsonValue &value)
{
    return value.toArray();
}

JsonNode elementsOf(const JsonNode &value)
{
    return value.toArray();
}

// The object type that belongs to a value type: a node's object is again a node, while a
// QJsonValue's is a QJsonObject.
template<typename Value>
using ObjectOf = std::conditional_t<std::is_same_v<Value, JsonNode>, JsonNode, QJsonObject>;

// A JSON number as a whole 64-bit value: integers exactly, doubles cut toward zero.
template<typename Value> std::optional<qint64> truncatedInteger(const Value &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Asked before the double path, so that large integers such as ids keep their last digits.
    if (const auto integer = storedInteger(value))
        return integer;
    const double number = std::trunc(value.toDouble());
    // The limits are uneven because -2^63 fits in a qint64 and 2^63 does not. Converting a double
    // outside that range is undefined behaviour, so the test has to come before the cast.
    if (!std::isfinite(number) || number >= int64Limit || number < -int64Limit)
        return std::nullopt;
    return qint64(number);
}

// Milliseconds to a UTC date. QDateTime holds whole milliseconds: a fraction is rounded to the
// nearest one, halves away from zero; instants beyond its range are absent.
template<typename Value> std::optional<QDateTime> dateFromMilliseconds(const Value &value)
{
    qint64 milliseconds = 0;
    // Callers have checked isDouble already; a value of another kind would read as 0 here and give
    // the first instant of 1970. A stored integer skips the rounding, while 1.5 becomes 2 and -1.5
    // becomes -2.
    if (const auto integer = storedInteger(value)) {
        milliseconds = *integer;
    } else {
        const double rounded = std::round(value.toDouble());
        if (!std::isfinite(rounded) || rounded >= int64Limit || rounded < -int64Limit)
            return std::nullopt;
        milliseconds = qint64(rounded);
    }
    QDateTime date = QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

template<typename Value> std::optional<QString> textOf(const Value &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

template<typename Value> std::optional<bool> flagOf(const Value &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble()) {
        // Only the exact values count: 2 or 0.5 is absent rather than true.
        const double number = value.toDouble();
        if (number == 1)
            return true;
        if (number == 0)
            return false;
    }
    return std::nullopt;
}

template<typename Value> std::optional<QList<ObjectOf<Value>>> objectArrayOf(const Value &value)
{
    if (!value.isArray())
        return std::nullopt;
    const auto array = elementsOf(value);
    QList<ObjectOf<Value>> objects;
    objects.reserve(array.size());
    for (const Value element : array) {
        // One element of another kind refuses the whole array, whereas an empty array gives an
        // empty list and not an absent one.
        if (!element.isObject())
            return std::nullopt;
        objects.append(element.toObject());
    }
    return objects;
}

template<typename Value> std::optional<QStringList> stringArrayOf(const Value &value)
{
    if (!value.isArray())
        return std::nullopt;
    const auto array = elementsOf(value);
    QStringList strings;
    strings.reserve(array.size());
    for (const Value element : array) {
        if (!element.isString())
            return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

template<typename Value> std::optional<QDateTime> dateOf(const Value &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The sign is tested on the number as sent, before dateFromMilliseconds rounds it, so 0.4
    // passes and gives the instant 0.
    if (!std::isfinite(number) || number <= 0)
        return std::nullopt;
    return dateFromMilliseconds(value);
}

template<typename Value> std::optional<QDateTime> uncheckedDateOf(const Value &value)
{
    if (!value.isDouble())
        return std::nullopt;
    return dateFromMilliseconds(value);
}

template<typename Value> std::optional<QString> trimmedTextOf(const Value &value)
{
    if (!value.isString())
        return std::nullopt;
    return trimmedText(value.toString());
}

template<typename Value> std::optional<QString> recordIDOf(const Value &value)
{
    if (value.isString()) {
        QString text = value.toString();
        if (text.isEmpty())
            return std::nullopt;
        return text;
    }
    if (value.isObject()) {
        const auto object = value.toObject();
        // A "record_id" that is missing, null or not a string falls through to "id"; an empty
        // string is still a string and is returned.
        if (const auto recordID = textOf(Value(object.value(QLatin1String("record_id")))))
            return recordID;
        return textOf(Value(object.value(QLatin1String("id"))));
    }
    return std::nullopt;
}

template<typename Value> QStringList idListOf(const Value &value)
{
    // The all-string array is tried first, with its empty strings dropped: "a", "", "b" gives a
    // and b. A mixed array fails that test and reaches the last branch, where each element is read
    // by recordIDOf and those without an id are skipped, so "a", an object with id "b" and the
    // number 7 also give a and b.
    if (const auto strings = stringArrayOf(value)) {
        QStringList ids;
        for (const QString &id : *strings) {
            if (!id.isEmpty())
                ids.append(id);
        }
        return ids;
    }
    if (value.isString()) {
        const QString id = value.toString();
        return id.isEmpty() ? QStringList() : QStringList {id};
    }
    if (value.isArray()) {
        QStringList ids;
        for (const Value element : elementsOf(value)) {
            if (const auto id = recordIDOf(element))
                ids.append(*id);
        }
        return ids;
    }
    return {};
}

} // namespace

bool isTrimmableSpace(char32_t c)
{
    // These are control characters by category, so the switch below would not find them and they
    // are tested by value.
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85)
        return true;
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString trimmedText(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Going unit by unit is enough: the separators all lie below U+10000, and half of a surrogate
    // pair has a category of its own that is not trimmed. In a blank text start runs up to end,
    // the second loop does nothing and the result is empty.
    while (start < end && isTrimmableSpace(text.at(start).unicode()))
        ++start;
    while (end > start && isTrimmableSpace(text.at(end - 1).unicode()))
        --end;
    // Nothing to trim: the implicitly shared string is handed back without a new allocation.
    if (start == 0 && end == text.size())
        return text;
    return text.mid(start, end - start);
}

std::optional<QString> jsonText(const QJsonValue &value)
{
    return textOf(value);
}

std::optional<QString> jsonText(const JsonNode &value)
{
    return textOf(value);
}

std::optional<bool> jsonFlag(const QJsonValue &value)
{
    return flagOf(value);
}

std::optional<bool> jsonFlag(const JsonNode &value)
{
    return flagOf(value);
}

QJsonObject jsonObject(const QJsonValue &value)
{
    // The caller cannot tell a missing object from an empty one here; both have no members.
    return value.isObject() ? value.toObject() : QJsonObject();
}

std::optional<QList<QJsonObject>> jsonObjectArray(const QJsonValue &value)
{
    return objectArrayOf(value);
}

std::optional<QList<JsonNode>> jsonObjectArray(const JsonNode &value)
{
    return objectArrayOf(value);
}

std::optional<QStringList> jsonStringArray(const QJsonValue &value)
{
    return stringArrayOf(value);
}

std::optional<QStringList> jsonStringArray(const JsonNode &value)
{
    return stringArrayOf(value);
}

std::optional<QJsonArray> jsonNumberArray(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &element : array) {
        if (!element.isDouble())
            return std::nullopt;
    }
    // The array itself is returned, not a list of doubles, so its integers keep their exact
    // values.
    return array;
}

std::optional<qint64> jsonInt(const QJsonValue &value)
{
    return truncatedInteger(value);
}

std::optional<qint64> jsonInt(const JsonNode &value)
{
    return truncatedInteger(value);
}

std::optional<QDateTime> jsonDate(const QJsonValue &value)
{
    return dateOf(value);
}

std::optional<QDateTime> jsonDate(const JsonNode &value)
{
    return dateOf(value);
}

std::optional<QDateTime> jsonUncheckedDate(const QJsonValue &value)
{
    return uncheckedDateOf(value);
}

std::optional<QDateTime> jsonUncheckedDate(const JsonNode &value)
{
    return uncheckedDateOf(value);
}

std::optional<QString> jsonTrimmedText(const QJsonValue &value)
{
    return trimmedTextOf(value);
}

std::optional<QString> jsonTrimmedText(const JsonNode &value)
{
    return trimmedTextOf(value);
}

std::optional<QString> jsonRecordID(const QJsonValue &value)
{
    return recordIDOf(value);
}

std::optional<QString> jsonRecordID(const JsonNode &value)
{
    return recordIDOf(value);
}

QStringList jsonIDList(const QJsonValue &value)
{
    return idListOf(value);
}

QStringList jsonIDList(const JsonNode &value)
{
    return idListOf(value);
}

std::optional<QString> normalizedImageURL(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // Trimming comes first because the prefix tests below look at the very start of the text. They
    // are case-sensitive.
    QString url = trimmedText(*text);
    if (url.isEmpty())
        return std::nullopt;
    if (url.startsWith(QLatin1String("data:image/")))
        return url;
    if (url.startsWith(QLatin1String("//")))
        url.prepend(QLatin1String("https:"));
    if (url.startsWith(QLatin1String("http://")))
        url.replace(0, 7, QLatin1String("https://"));
    if (url.startsWith(QLatin1String("https://")))
        return url;
    return std::nullopt;
}
