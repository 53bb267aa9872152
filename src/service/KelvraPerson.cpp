#include "KelvraPerson.h"

#include "JsonFields.h"
#include "JsonReading.h"
#include "JsonTree.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {

// The keys this reader asks for, in the order of `personKeys`.
enum PersonKey : qsizetype {
    nameKey,
    idKey,
    avatarUrlKey,
    avatarUrlSnakeKey,
    avatarColorKey,
    profileIdKey
};

const JsonFields::Keys &personKeys()
{
    static const JsonFields::Keys keys {"name",       "id",          "avatarUrl",
                                        "avatar_url", "avatarColor", "profileId"};
    return keys;
}

} // namespace

std::optional<KelvraPerson> KelvraPerson::fromJson(const QJsonObject &json)
{
    const JsonTree tree = JsonTree::fromObject(json);
    return fromJson(tree.root());
}

std::optional<KelvraPerson> KelvraPerson::fromJson(const JsonNode &json)
{
    const JsonFields fields(json, personKeys());
    KelvraPerson person;
    person.name = jsonTrimmedText(fields[nameKey]).value_or(QString());
    person.id = jsonText(fields[idKey]);
    if (person.name.isEmpty() && (!person.id || person.id->isEmpty()))
        return std::nullopt;
    std::optional<QString> avatar = jsonText(fields[avatarUrlKey]);
    if (!avatar)
        avatar = jsonText(fields[avatarUrlSnakeKey]);
    person.avatarUrl = normalizedImageURL(avatar);
    person.avatarColor = jsonText(fields[avatarColorKey]).value_or(QString());
    person.profileId = jsonText(fields[profileIdKey]).value_or(QString());
    return person;
}

QList<KelvraPerson> KelvraPerson::list(const QJsonValue &json)
{
    const JsonTree tree = JsonTree::fromValue(json);
    return list(tree.root());
}

QList<KelvraPerson> KelvraPerson::list(const JsonNode &json)
{
    if (json.isString()) {
        const QString name = trimmedText(json.toString());
        if (name.isEmpty())
            return {};
        KelvraPerson person;
        person.name = name;
        return {person};
    }
    if (json.isObject()) {
        if (auto person = fromJson(json.toObject()))
            return {std::move(*person)};
        return {};
    }
    return jsonObjectList(json, [](const JsonNode &object) { return fromJson(object); });
}
