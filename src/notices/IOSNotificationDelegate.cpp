/*
 * A tapped notification's user info is parsed as soon as the centre's signal is handled, and the
 * resulting destination is then posted to the thread of the settings.
 */
#include "IOSNotificationDelegate.h"

#include "DesktopNotificationCenter.h"
#include "IOSNotificationSettings.h"
#include "NotificationDestination.h"

#include <QMetaObject>
#include <QPointer>

void IOSNotificationDelegate::attach(DesktopNotificationCenter &center,
                                     IOSNotificationSettings &settings)
{
    // With the settings as context object the connection ends when they are destroyed, so the
    // captured reference cannot dangle; each further call adds another connection.
    QObject::connect(&center, &DesktopNotificationCenter::notificationTapped, &settings,
                     [&settings](const QVariantMap &userInfo) {
                         didReceiveNotificationResponse(userInfo, settings);
                     });
}

void IOSNotificationDelegate::didReceiveNotificationResponse(const QVariantMap &userInfo,
                                                             IOSNotificationSettings &settings)
{
    const NotificationDestination destination = NotificationDestination::fromUserInfo(userInfo);
    QPointer<IOSNotificationSettings> target(&settings);
    // Queued, so the destination is set on a later turn of the event loop, after this function has
    // returned; hence the captures by value.
    QMetaObject::invokeMethod(
        &settings,
        [target, destination] {
            if (target)
                target->setPendingDestination(destination);
        },
        Qt::QueuedConnection);
}
