#pragma once

#include "AccountProject.h"
#include "SheetEntry.h"

#include <QString>

// The sheets the main window presents itself: the project sheets, whose page comes later, and
// the alert "无法打开任务", above every sheet.
class ShellSheets
{
public:
    static inline const QString createProjectKind = QStringLiteral("createProject");
    static inline const QString projectDetailKind = QStringLiteral("projectDetail");
    static inline const QString alertKind = QStringLiteral("notificationOpenAlert");
    // Above the task sheets; the alert above everything.
    static constexpr int createProjectLayer = 30;
    static constexpr int projectDetailLayer = 40;
    static constexpr int alertLayer = 100;

    struct ProjectDetailState
    {
        AccountProject project;
    };
    struct AlertState
    {
        QString message; // a key or a text of the service
    };

    static SheetEntry createProject();
    static SheetEntry projectDetail(const AccountProject &project);
    static SheetEntry alert(const QString &message);
};
