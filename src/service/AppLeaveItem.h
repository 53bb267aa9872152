#pragma once

#include <QList>
#include <QString>

#include <optional>

class QJsonObject;
class QJsonValue;

// A task or project that a leaving member still holds.
struct AppLeaveItem
{
    QString id;
    QString title;

    // A project: "id" a string; the title is "name", else "title", else the id.
    static std::optional<AppLeaveItem> fromJson(const QJsonObject &json);
    // A task: "id" a string; the title is "title", else the id ("name" is not read).
    static std::optional<AppLeaveItem> fromTaskJson(const QJsonObject &json);

    bool operator==(const AppLeaveItem &other) const = default;
};
