#pragma once

#include "AppLeaveItem.h"

#include <QList>

class QJsonObject;

// What a leaving member still holds: open tasks and projects, in the service's order.
struct AppLeavePreview
{
    QList<AppLeaveItem> tasks;
    QList<AppLeaveItem> projects;

    // Never fails: unreadable entries are skipped, missing lists are empty.
    static AppLeavePreview fromJson(const QJsonObject &json);

    bool operator==(const AppLeavePreview &other) const = default;
};
