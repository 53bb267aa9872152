/*
 * Gathers the program's three shared notification objects into one struct, listed in its member
 * order.
 */
#include "NotificationServices.h"

#include "DesktopNotificationCenter.h"
#include "IOSNotificationSettings.h"
#include "NoticeBoard.h"

NotificationServices NotificationServices::shared()
{
    return {&IOSNotificationSettings::shared(), &NoticeBoard::shared(),
            &DesktopNotificationCenter::shared()};
}
