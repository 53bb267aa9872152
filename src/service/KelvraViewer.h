#pragma once

#include "StaffPermissions.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QJsonObject;

// The signed-in account as the service reports it in "viewer".
struct KelvraViewer
{
    QString accountId;
    QString openId;
    QString name;
    std::optional<QString> avatarUrl;
    QString title;
    QString department;
    bool isSuper = false;
    StaffPermissions permissions;
    QString ledger;
    bool importedData = false;
    bool needsOrg = false;
    bool awaitingAllow = false;
    QString joinCode;
    QString email;
    QString phone;
    bool needsPhone = false;
    QString avatarColor;
    std::optional<QDateTime> organizationCreatedAt;

    // Absent for an empty object or when "openId" or "name" is not a string.
    static std::optional<KelvraViewer> fromJson(const QJsonObject &json);

    bool operator==(const KelvraViewer &other) const = default;
};
