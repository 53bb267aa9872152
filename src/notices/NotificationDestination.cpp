/*
 * Turns a notification's payload into a destination and tells whether that destination belongs to
 * the signed-in account. Each field is checked for its type on its own, so one bad value does not
 * spoil the others.
 */
#include "NotificationDestination.h"

#include "NoticeModel.h"
#include "SessionStore.h"

NotificationDestination NotificationDestination::fromUserInfo(const QVariantMap &userInfo)
{
    NotificationDestination destination;
    destination.id = QUuid::createUuid();
    const QVariant account = userInfo.value(QStringLiteral("accountID"));
    if (account.typeId() == QMetaType::QString)
        destination.accountID = account.toString();
    const QVariant route = userInfo.value(QStringLiteral("route"));
    // Any route but the exact text "tasks" becomes "handle".
    destination.route
        = route.typeId() == QMetaType::QString && route.toString() == QStringLiteral("tasks")
        ? QStringLiteral("tasks")
        : QStringLiteral("handle");
    const QVariant ids = userInfo.value(QStringLiteral("taskIDs"));
    QStringList texts;
    if (ids.typeId() == QMetaType::QStringList) {
        texts = ids.toStringList();
    } else if (ids.typeId() == QMetaType::QVariantList) {
        for (const QVariant &entry : ids.toList()) {
            if (entry.typeId() != QMetaType::QString) {
                // One entry that is not a string discards the whole list, including ids already
                // read.
                texts.clear();
                break;
            }
            texts << entry.toString();
        }
    }
    // Empty ids go before the cut, so they take no place among the first 100.
    texts.removeAll(QString());
    destination.taskIDs = texts.mid(0, maximumTaskIDs);
    return destination;
}

bool NotificationDestination::belongsTo(const SessionStore &store) const
{
    // Without an account nothing matches, whatever key the notification carries.
    if (!store.account())
        return false;
    return NoticeModel::noticeAccountKey(accountID) == NoticeModel::noticeAccountKey(store);
}
