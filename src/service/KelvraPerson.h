#pragma once

#include <QList>
#include <QString>

#include <optional>

class JsonNode;
class JsonSharedTexts;
class QJsonObject;
class QJsonValue;

// One person as the service sends it: an assignee, a project member, a directory entry.
// A person read from JSON has a non-empty name or a non-empty id.
struct KelvraPerson
{
    std::optional<QString> id;
    QString name;
    std::optional<QString> avatarUrl;
    QString avatarColor;
    QString profileId;

    // Absent when the trimmed "name" is empty and "id" is absent or empty.
    static std::optional<KelvraPerson> fromJson(const QJsonObject &json);
    static std::optional<KelvraPerson> fromJson(const JsonNode &json);
    // Same, its texts shared through `shared` with the other records of the answer.
    static std::optional<KelvraPerson> fromJson(const JsonNode &json, JsonSharedTexts &shared);
    // A person field in any of its shapes: a name string, one object or an array of objects.
    static QList<KelvraPerson> list(const QJsonValue &json);
    static QList<KelvraPerson> list(const JsonNode &json);
    static QList<KelvraPerson> list(const JsonNode &json, JsonSharedTexts &shared);
    // The first person of that list, its texts shared through `shared` when given.
    static std::optional<KelvraPerson> first(const JsonNode &json, JsonSharedTexts *shared);

    bool operator==(const KelvraPerson &other) const = default;
};
