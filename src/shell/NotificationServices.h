#pragma once

class DesktopNotificationCenter;
class IOSNotificationSettings;
class NoticeBoard;

// The notification machinery the main window keeps in step: the program's shared objects, or
// a test's own.
struct NotificationServices
{
    IOSNotificationSettings *settings = nullptr;
    NoticeBoard *board = nullptr;
    DesktopNotificationCenter *center = nullptr;

    static NotificationServices shared();
};
