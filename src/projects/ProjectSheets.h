#pragma once

#include "AccountProject.h"
#include "SheetEntry.h"

#include <QString>

// The projects page's sheets: the project detail and the new-project sheet, both closed when
// the projects page is left.
class ProjectSheets
{
public:
    static inline const QString createProjectKind = QStringLiteral("createProject");
    static inline const QString projectDetailKind = QStringLiteral("projectDetail");
    // Above the task sheets.
    static constexpr int createProjectLayer = 30;
    static constexpr int projectDetailLayer = 40;

    struct ProjectDetailState
    {
        AccountProject project;
    };

    static SheetEntry createProject();
    static SheetEntry projectDetail(const AccountProject &project);
};
