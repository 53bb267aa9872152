#pragma once

#include "AccountProject.h"
#include "SheetEntry.h"
#include "TodayTask.h"

#include <QString>

// The main window's own sheets: their kinds, layers and host states, and the entries that
// present them. Any page may present them; the library that builds a sheet registers its host
// for the kind.
class MainSheets
{
public:
    static inline const QString createTaskKind = QStringLiteral("createTask");
    static inline const QString taskDetailKind = QStringLiteral("taskDetail");
    static inline const QString createProjectKind = QStringLiteral("createProject");
    static inline const QString projectDetailKind = QStringLiteral("projectDetail");
    static inline const QString alertKind = QStringLiteral("notificationOpenAlert");

    struct CreateTaskState
    {
        int weekdayIndex = 0;
    };
    struct TaskDetailState
    {
        TodayTask task;
        bool allowsRestore = false;
    };
    struct ProjectDetailState
    {
        AccountProject project;
    };
    struct AlertState
    {
        QString message; // a key or a text of the service
    };

    // The create-task sheet of the task page; it closes when the task page is left.
    static SheetEntry createTask(int weekdayIndex);
    // Stays open across page changes; opening another task replaces it.
    static SheetEntry taskDetail(const TodayTask &task, bool allowsRestore);
    static SheetEntry createProject();
    static SheetEntry projectDetail(const AccountProject &project);
    // The alert "无法打开任务", above every sheet.
    static SheetEntry alert(const QString &message);
};
