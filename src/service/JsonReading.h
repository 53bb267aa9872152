#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <QJsonValue>

#include "JsonTree.h"

#include <optional>
#include <type_traits>

// Tolerant reading of server JSON: a value of the wrong kind counts as missing; null and a
// missing key (QJsonValue::Undefined) behave alike. Each reader takes Qt's JSON values and the
// nodes of a JsonTree alike.

// White space and line breaks: Unicode separators (Zs, Zl, Zp), tab, U+000A to U+000D, U+0085.
bool isTrimmableSpace(char32_t c);
// Removes that white space at both ends only.
QString trimmedText(const QString &text);

// Text: a string as sent, not trimmed.
std::optional<QString> jsonText(const QJsonValue &value);
std::optional<QString> jsonText(const JsonNode &value);
// Flag: a boolean; the numbers 1 and 0 count as true and false; strings never.
std::optional<bool> jsonFlag(const QJsonValue &value);
std::optional<bool> jsonFlag(const JsonNode &value);
// Object: the value when it is an object, else an empty object.
QJsonObject jsonObject(const QJsonValue &value);
// Typed arrays: an array only when every element is of that kind.
std::optional<QList<QJsonObject>> jsonObjectArray(const QJsonValue &value);
std::optional<QList<JsonNode>> jsonObjectArray(const JsonNode &value);
std::optional<QStringList> jsonStringArray(const QJsonValue &value);
std::optional<QStringList> jsonStringArray(const JsonNode &value);
std::optional<QJsonArray> jsonNumberArray(const QJsonValue &value);

// A number, a fraction truncated toward zero; absent beyond the signed 64-bit range.
std::optional<qint64> jsonInt(const QJsonValue &value);
std::optional<qint64> jsonInt(const JsonNode &value);
// A positive number of milliseconds since 1970 UTC.
std::optional<QDateTime> jsonDate(const QJsonValue &value);
std::optional<QDateTime> jsonDate(const JsonNode &value);
// Any number of milliseconds since 1970 UTC, whatever its sign (0 is that very instant).
std::optional<QDateTime> jsonUncheckedDate(const QJsonValue &value);
std::optional<QDateTime> jsonUncheckedDate(const JsonNode &value);
// A string, trimmed; blanks give the empty text, not absent.
std::optional<QString> jsonTrimmedText(const QJsonValue &value);
std::optional<QString> jsonTrimmedText(const JsonNode &value);
// A non-empty string, else an object's "record_id", else its "id" (strings, even empty).
std::optional<QString> jsonRecordID(const QJsonValue &value);
std::optional<QString> jsonRecordID(const JsonNode &value);
// The id lists of task and customer records.
QStringList jsonIDList(const QJsonValue &value);
QStringList jsonIDList(const JsonNode &value);
// An avatar or cover address made https, or an inline image; anything else is absent.
std::optional<QString> normalizedImageURL(const std::optional<QString> &text);

namespace JsonReadingDetail {

template<typename Object, typename Read>
using RecordList = QList<typename std::invoke_result_t<Read, const Object &>::value_type>;

// The records of an array (QJsonArray or an array node) when all its elements are objects.
template<typename Object, typename Array, typename Read>
RecordList<Object, Read> objectList(const Array &array, Read read)
{
    RecordList<Object, Read> records;
    for (auto it = array.begin(); it != array.end(); ++it) {
        if (!(*it).isObject())
            return records;
    }
    records.reserve(array.size());
    for (auto it = array.begin(); it != array.end(); ++it) {
        if (auto record = read((*it).toObject()))
            records.append(std::move(*record));
    }
    return records;
}

} // namespace JsonReadingDetail

// Each object of an array of objects read by `read` (which answers an optional record), absent
// records dropped; a value that is not an array of objects gives an empty list.
template<typename Read>
auto jsonObjectList(const QJsonValue &value, Read read)
    -> JsonReadingDetail::RecordList<QJsonObject, Read>
{
    if (!value.isArray())
        return {};
    return JsonReadingDetail::objectList<QJsonObject>(value.toArray(), read);
}

template<typename Read>
auto jsonObjectList(const JsonNode &value, Read read)
    -> JsonReadingDetail::RecordList<JsonNode, Read>
{
    if (!value.isArray())
        return {};
    return JsonReadingDetail::objectList<JsonNode>(value, read);
}
