#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

class SessionStore;

// Where a clicked notification leads. Every click gets a new `id`.
struct NotificationDestination
{
    static constexpr qsizetype maximumTaskIDs = 100;

    QUuid id;
    QString accountID;
    // "tasks" or "handle".
    QString route;
    QStringList taskIDs;

    // Never fails: a missing or ill-typed value gives "", "handle" or no task ids.
    static NotificationDestination fromUserInfo(const QVariantMap &userInfo);
    // The destination was raised for the store's account: compares account keys, so a padded
    // or blank open id matches the key the notification carries.
    bool belongsTo(const SessionStore &store) const;

    bool operator==(const NotificationDestination &other) const = default;
};
