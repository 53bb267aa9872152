/*
 * Turns the service's person JSON into KelvraPerson values. The public overloads only choose the
 * input: Qt JSON is first made into a JsonTree whose root is then read, and a JsonSharedTexts is
 * passed on as a pointer, null when texts are not shared. All of them end in readPerson, which
 * alone decides whether an object counts as a person, so single reads, lists and first-person
 * reads agree on that.
 */
#include "KelvraPerson.h"

#include "JsonFields.h"
#include "JsonReading.h"
#include "JsonSharedTexts.h"
#include "JsonTree.h"

#include <QJsonObject>
#include <QJsonValue>

namespace {

// The keys this reader asks for, in the order of `personKeys`.
enum PersonKey : qsizetype {
    // The values count up from 0 and index the key list below, so a key added or moved here has to
    // be added or moved there too: avatarUrlSnakeKey is 3 and must meet "avatar_url".
    nameKey,
    idKey,
    avatarUrlKey,
    avatarUrlSnakeKey,
    avatarColorKey,
    profileIdKey
};

const JsonFields::Keys &personKeys()
{
    // Built once on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const JsonFields::Keys keys {"name",       "id",          "avatarUrl",
                                        "avatar_url", "avatarColor", "profileId"};
    return keys;
}

// A person, its texts shared through `shared` when given.
std::optional<KelvraPerson> readPerson(const JsonNode &json, JsonSharedTexts *shared)
{
    const JsonFields fields(json, personKeys());
    using Place = JsonSharedTexts::Place;
    // A single reader for both modes; the place is used only when texts are shared.
    const auto text = [shared](const JsonNode &value, Place place) {
        return shared ? shared->optionalText(value, place) : jsonText(value);
    };
    KelvraPerson person;
    if (const auto name = text(fields[nameKey], Place::PersonName))
        person.name = trimmedText(*name);
    // The id is kept untrimmed, unlike the name. A blank name with id "u7" gives a person with an
    // empty name, while a blank name with id "" gives none.
    person.id = text(fields[idKey], Place::PersonId);
    if (person.name.isEmpty() && (!person.id || person.id->isEmpty()))
        return std::nullopt;
    std::optional<QString> avatar = text(fields[avatarUrlKey], Place::PersonAvatar);
    // The second spelling is tried only when the first gives no text at all, not when it gives an
    // empty one.
    if (!avatar)
        avatar = text(fields[avatarUrlSnakeKey], Place::PersonAvatar);
    person.avatarUrl = normalizedImageURL(avatar);
    person.avatarColor = text(fields[avatarColorKey], Place::PersonAvatarColor).value_or(QString());
    person.profileId = text(fields[profileIdKey], Place::PersonProfileId).value_or(QString());
    return person;
}

// A person field in any of its shapes.
QList<KelvraPerson> readList(const JsonNode &json, JsonSharedTexts *shared)
{
    if (json.isString()) {
        const QString name = trimmedText(json.toString());
        // A blank string is no person, so a list never holds an entry made from an empty name.
        if (name.isEmpty())
            return {};
        KelvraPerson person;
        person.name = name;
        return {person};
    }
    if (json.isObject()) {
        if (auto person = readPerson(json.toObject(), shared))
            return {std::move(*person)};
        return {};
    }
    return jsonObjectList(json,
                          [shared](const JsonNode &object) { return readPerson(object, shared); });
}

// The first person readList gives, without a list made for it.
std::optional<KelvraPerson> readFirst(const JsonNode &json, JsonSharedTexts *shared)
{
    if (!json.isArray()) {
        QList<KelvraPerson> people = readList(json, shared);
        if (people.isEmpty())
            return std::nullopt;
        return std::move(people.first());
    }
    // One element that is not an object voids the whole array, so this pass must finish before any
    // person is returned: [{"name": "Ann"}, 3] gives nothing, though its first element is
    // readable.
    for (const JsonNode element : json) {
        if (!element.isObject())
            return std::nullopt;
    }
    // Unreadable objects are passed over, so the result may come from a later element; reading
    // stops at the first person found.
    for (const JsonNode element : json) {
        if (auto person = readPerson(element, shared))
            return person;
    }
    return std::nullopt;
}

} // namespace

std::optional<KelvraPerson> KelvraPerson::fromJson(const QJsonObject &json)
{
    // The tree is a named local so that its nodes last until the read from its root is done.
    const JsonTree tree = JsonTree::fromObject(json);
    return fromJson(tree.root());
}

std::optional<KelvraPerson> KelvraPerson::fromJson(const JsonNode &json)
{
    return readPerson(json, nullptr);
}

std::optional<KelvraPerson> KelvraPerson::fromJson(const JsonNode &json, JsonSharedTexts &shared)
{
    return readPerson(json, &shared);
}

QList<KelvraPerson> KelvraPerson::list(const QJsonValue &json)
{
    const JsonTree tree = JsonTree::fromValue(json);
    return list(tree.root());
}

QList<KelvraPerson> KelvraPerson::list(const JsonNode &json)
{
    return readList(json, nullptr);
}

QList<KelvraPerson> KelvraPerson::list(const JsonNode &json, JsonSharedTexts &shared)
{
    return readList(json, &shared);
}

std::optional<KelvraPerson> KelvraPerson::first(const JsonNode &json, JsonSharedTexts *shared)
{
    return readFirst(json, shared);
}
