#pragma once

#include "StaffPermissions.h"

#include <QMap>
#include <QString>

class QJsonValue;

// The organisation: its name, owner, join code and the default rights of each role.
struct AppCompany
{
    QString id;
    QString name;
    QString ownerOpenId;
    QMap<QString, StaffPermissions> roleDefaults;
    bool importedData = false;
    QString joinCode;

    // Not an object: no roles. An entry that is not an object reads as an empty permission object.
    static QMap<QString, StaffPermissions> roleDefaultsFromJson(const QJsonValue &json);

    bool operator==(const AppCompany &other) const = default;
};
