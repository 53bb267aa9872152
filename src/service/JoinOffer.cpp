/*
 * Reads the organisations a person may join from an answer, keeping the usable entries and passing
 * over the others.
 */
#include "JoinOffer.h"

#include "JsonReading.h"

#include <QJsonObject>

JoinOffer::JoinOffer(QString id, QString name, QString ownerName)
    : m_id(std::move(id))
    , m_name(std::move(name))
    , m_ownerName(std::move(ownerName))
{ }

std::optional<JoinOffer> JoinOffer::fromJson(const QJsonObject &json)
{
    const std::optional<QString> id = jsonText(json.value(QLatin1String("id")));
    // An offer needs its id, while a missing name only becomes an empty text.
    if (!id || id->isEmpty())
        return std::nullopt;
    return JoinOffer(*id, jsonText(json.value(QLatin1String("name"))).value_or(QString()),
                     jsonText(json.value(QLatin1String("ownerName"))).value_or(QString()));
}

QList<JoinOffer> JoinOffer::list(const QJsonObject &answer)
{
    QList<JoinOffer> result;
    const std::optional<QList<QJsonObject>> orgs
        = jsonObjectArray(answer.value(QLatin1String("orgs")));
    // An unusable "orgs" gives the same empty list as an empty array; callers cannot tell them
    // apart.
    if (!orgs)
        return result;
    for (const QJsonObject &org : *orgs) {
        // An entry without an id is skipped alone; those after it are still read.
        if (std::optional<JoinOffer> offer = fromJson(org))
            result.append(std::move(*offer));
    }
    return result;
}
