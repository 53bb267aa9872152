#pragma once

#include "StaffPermissions.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The signed-in account held by the session store; built from the viewer or the saved session.
struct KelvraAccount
{
    QString accountId;
    QString openId;
    QString name;
    QString title;
    QString department;
    std::optional<QString> avatarUrl;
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

    bool operator==(const KelvraAccount &other) const = default;
};
