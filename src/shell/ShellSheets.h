#pragma once

#include "SheetEntry.h"

#include <QString>

// The sheet the main window presents itself: the alert "无法打开任务", above every sheet.
class ShellSheets
{
public:
    static inline const QString alertKind = QStringLiteral("notificationOpenAlert");
    // Above everything.
    static constexpr int alertLayer = 100;

    struct AlertState
    {
        QString message; // a key or a text of the service
    };

    static SheetEntry alert(const QString &message);
};
