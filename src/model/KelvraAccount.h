#pragma once

#include "StaffPermissions.h"

#include <QString>

#include <optional>

// The signed-in account as the rules read it; the session store builds it from the viewer.
struct KelvraAccount
{
    QString openId;
    QString name;
    std::optional<QString> avatarUrl;
    QString avatarColor;
    bool isSuper = false;
    StaffPermissions permissions;

    bool operator==(const KelvraAccount &other) const = default;
};
