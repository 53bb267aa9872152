#pragma once

#include <QMap>
#include <QString>

#include <optional>

#include <QJsonObject>

// What a permission object literally said: only known keys with a flag value, no defaults.
struct PermissionRaw
{
    QMap<QString, bool> modules;
    QMap<QString, bool> fields;
    QMap<QString, bool> edit;
    QMap<QString, bool> deleteRights; // the object's "delete"
    std::optional<bool> allowed;
    QMap<QString, bool> fieldEdit;

    // An absent object reads as an empty one.
    static PermissionRaw fromJSON(const std::optional<QJsonObject> &object);

    bool operator==(const PermissionRaw &other) const = default;
};
