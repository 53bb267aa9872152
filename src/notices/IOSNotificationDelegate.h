#pragma once

#include <QVariantMap>

class DesktopNotificationCenter;
class IOSNotificationSettings;

// Turns a click on one of the program's notifications into the pending destination of the
// settings, on the main thread.
class IOSNotificationDelegate
{
public:
    static void attach(DesktopNotificationCenter &center, IOSNotificationSettings &settings);
    static void didReceiveNotificationResponse(const QVariantMap &userInfo,
                                               IOSNotificationSettings &settings);
};
