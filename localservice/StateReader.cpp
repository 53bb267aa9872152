/*
 * Walks a JSON object tree with type checks and remembers the first thing that is wrong. The typed
 * readers go through value(), which checks presence and type; part() and parts() hand out child
 * readers with a longer path and the same fault string. Reading does not stop at a fault: callers
 * get empty values and must ask ok() or fault() before they rely on the result. The static
 * functions build the JSON forms that objects(), objectMap() and stringMap() read back.
 */
#include "StateReader.h"

#include <cmath>

StateReader::StateReader(const QJsonObject &object)
    : StateReader(object, QString(), std::make_shared<QString>())
{ }

StateReader::StateReader(const QJsonObject &object, const QString &path,
                         const std::shared_ptr<QString> &fault)
    : m_object(object)
    , m_path(path)
    , m_fault(fault)
{ }

QString StateReader::pathOf(const QString &key) const
{
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

void StateReader::fail(const QString &key, const QString &what) const
{
    // Only the first fault is kept. A missing part yields an empty child whose own reads fail as
    // well, and those later notes would hide the real cause.
    if (m_fault->isEmpty())
        *m_fault = pathOf(key) + QStringLiteral(": ") + what;
}

QJsonValue StateReader::value(const QString &key, bool (QJsonValue::*isType)() const,
                              const char *type) const
{
    // The lookup answers Undefined only for an absent key, so a saved null counts as present and
    // is reported as the wrong type.
    const QJsonValue found = m_object.value(key);
    if (found.isUndefined()) {
        fail(key, QStringLiteral("missing"));
        return {};
    }
    if (!(found.*isType)()) {
        fail(key, QStringLiteral("not %1").arg(QLatin1String(type)));
        return {};
    }
    return found;
}

StateReader StateReader::part(const QString &key) const
{
    return StateReader(object(key), pathOf(key), m_fault);
}

QList<StateReader> StateReader::parts(const QString &key) const
{
    QList<StateReader> result;
    const QList<QJsonObject> found = objects(key);
    for (qsizetype i = 0; i < found.size(); ++i)
        result.append(
            StateReader(found.at(i), pathOf(key) + QStringLiteral("[%1]").arg(i), m_fault));
    return result;
}

QJsonObject StateReader::object(const QString &key) const
{
    return value(key, &QJsonValue::isObject, "an object").toObject();
}

QList<QJsonObject> StateReader::objects(const QString &key) const
{
    QList<QJsonObject> result;
    const QJsonArray array = value(key, &QJsonValue::isArray, "a list").toArray();
    result.reserve(array.size());
    for (const QJsonValue &item : array) {
        // One bad item empties the whole result, so a caller does not get a list with items
        // silently dropped and positions shifted.
        if (!item.isObject()) {
            fail(key, QStringLiteral("not a list of objects"));
            return {};
        }
        result.append(item.toObject());
    }
    return result;
}

QHash<QString, QJsonObject> StateReader::objectMap(const QString &key) const
{
    QHash<QString, QJsonObject> result;
    const QJsonObject map = object(key);
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it.value().isObject()) {
            fail(key, QStringLiteral("not a map of objects"));
            return {};
        }
        result.insert(it.key(), it.value().toObject());
    }
    return result;
}

QStringList StateReader::strings(const QString &key) const
{
    QStringList result;
    const QJsonArray array = value(key, &QJsonValue::isArray, "a list").toArray();
    for (const QJsonValue &item : array) {
        if (!item.isString()) {
            fail(key, QStringLiteral("not a list of texts"));
            return {};
        }
        result.append(item.toString());
    }
    return result;
}

QHash<QString, QString> StateReader::stringMap(const QString &key) const
{
    QHash<QString, QString> result;
    const QJsonObject map = object(key);
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it.value().isString()) {
            fail(key, QStringLiteral("not a map of texts"));
            return {};
        }
        result.insert(it.key(), it.value().toString());
    }
    return result;
}

QString StateReader::string(const QString &key) const
{
    return value(key, &QJsonValue::isString, "a text").toString();
}

qint64 StateReader::integer(const QString &key) const
{
    // A missing or mistyped value becomes 0 here and passes the check below, with its fault
    // already noted. 12.5 has the floor 12, so it is refused as not whole.
    const QJsonValue found = value(key, &QJsonValue::isDouble, "a number");
    const double number = found.toDouble();
    // Integers of JSON are exact in a double up to 2^53, which holds every count and instant.
    if (std::floor(number) != number || std::fabs(number) > 9007199254740992.0) {
        fail(key, QStringLiteral("not a whole number"));
        return 0;
    }
    return found.toInteger();
}

bool StateReader::boolean(const QString &key) const
{
    return value(key, &QJsonValue::isBool, "true or false").toBool();
}

QJsonArray StateReader::arrayOf(const QList<QJsonObject> &objects)
{
    QJsonArray result;
    for (const QJsonObject &object : objects)
        result.append(object);
    return result;
}

// QJsonObject keeps its keys sorted, so the same entries give the same JSON text whatever order
// the hash yields them in.
QJsonObject StateReader::objectOf(const QHash<QString, QJsonObject> &objects)
{
    QJsonObject result;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}

QJsonObject StateReader::objectOf(const QHash<QString, QString> &texts)
{
    QJsonObject result;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        result.insert(it.key(), it.value());
    return result;
}
