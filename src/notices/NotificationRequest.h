#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the user may have granted: the numbers of the design's authorization status.
enum class NotificationAuthorization {
    NotDetermined = 0,
    Denied = 1,
    Authorized = 2,
    Provisional = 3
};

// One local notification: its identifier, texts, payload and, for a scheduled one, when it fires.
struct NotificationRequest
{
    QString identifier;
    QString title;
    QString body;
    // "accountID" (text), "route" (text), "taskIDs" (list of texts).
    QVariantMap userInfo;
    bool playsSound = false;
    // None: delivered at once.
    std::optional<QDateTime> fireDate;
    // Where the centre notes the request once it has shown it: the settings key of a dictionary
    // from identifier to seconds since 1970 in its posted memory, and the time it notes. Empty:
    // nothing is noted.
    QString receiptKey;
    QDateTime receiptTime;

    static QVariantMap makeUserInfo(const QString &accountID, const QString &route,
                                    const QStringList &taskIDs);

    bool operator==(const NotificationRequest &other) const = default;
};
