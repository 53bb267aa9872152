#pragma once

#include "KelvraTaskRecord.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QJsonObject;

// One entry of the service's trash: a deleted record of some kind.
struct AppTrashRecord
{
    QString id;
    QString kind; // "task", "customer", "receipt", "video", "project", "staff" or as sent
    QString title;
    QDateTime deletedAt;
    QString deletedBy;
    QString project;
    QString deletedById;
    std::optional<QString> avatarUrl;
    std::optional<KelvraTaskRecord> task;

    // Absent unless "id", "kind" and "title" are strings and "deletedAt" is a number.
    static std::optional<AppTrashRecord> fromJson(const QJsonObject &json);

    // The kind as the archive names it; "记录" for a kind it does not know.
    QString kindLabel() const;

    bool operator==(const AppTrashRecord &other) const = default;
};
