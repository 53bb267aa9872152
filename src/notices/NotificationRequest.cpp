/*
 * Packs a notification's payload under the same three keys that
 * NotificationDestination::fromUserInfo reads back.
 */
#include "NotificationRequest.h"

QVariantMap NotificationRequest::makeUserInfo(const QString &accountID, const QString &route,
                                              const QStringList &taskIDs)
{
    return {{QStringLiteral("accountID"), accountID},
            {QStringLiteral("route"), route},
            {QStringLiteral("taskIDs"), taskIDs}};
}
