#include "KelvraPerson.h"

#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

std::optional<KelvraPerson> KelvraPerson::fromJson(const QJsonObject &json)
{
    KelvraPerson person;
    person.name = jsonTrimmedText(json.value(QLatin1String("name"))).value_or(QString());
    person.id = jsonText(json.value(QLatin1String("id")));
    if (person.name.isEmpty() && (!person.id || person.id->isEmpty()))
        return std::nullopt;
    std::optional<QString> avatar = jsonText(json.value(QLatin1String("avatarUrl")));
    if (!avatar)
        avatar = jsonText(json.value(QLatin1String("avatar_url")));
    person.avatarUrl = normalizedImageURL(avatar);
    person.avatarColor = jsonText(json.value(QLatin1String("avatarColor"))).value_or(QString());
    person.profileId = jsonText(json.value(QLatin1String("profileId"))).value_or(QString());
    return person;
}

QList<KelvraPerson> KelvraPerson::list(const QJsonValue &json)
{
    if (json.isString()) {
        const QString name = trimmedText(json.toString());
        if (name.isEmpty())
            return {};
        KelvraPerson person;
        person.name = name;
        return {person};
    }
    QList<QJsonObject> objects;
    if (const auto array = jsonObjectArray(json))
        objects = *array;
    else if (json.isObject())
        objects = {json.toObject()};
    QList<KelvraPerson> people;
    for (const QJsonObject &object : objects) {
        if (auto person = fromJson(object))
            people.append(std::move(*person));
    }
    return people;
}
