#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class JsonNode;
class QJsonObject;
class QJsonValue;

// One published video, inside a project record or in the publish center's list.
struct KelvraVideoRecord
{
    QString id;
    std::optional<QDateTime> publishedAt;
    std::optional<QString> caption;
    std::optional<QString> url;
    std::optional<QString> coverURL;
    QString status;
    bool gift = false;
    std::optional<qint64> seq;
    std::optional<QString> project;
    std::optional<QString> projectId;
    bool selfOperated = false;

    // Absent when "id" is not a string.
    static std::optional<KelvraVideoRecord> fromJson(const QJsonObject &json);
    static std::optional<KelvraVideoRecord> fromJson(const JsonNode &json);
    // An array of objects only; anything else gives the empty list. A write that must confirm
    // one video wraps its answer object in a one-element array.
    static QList<KelvraVideoRecord> list(const QJsonValue &json);
    static QList<KelvraVideoRecord> list(const JsonNode &json);

    bool operator==(const KelvraVideoRecord &other) const = default;
};
