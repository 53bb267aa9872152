/*
 * Builds the sheet entries for the projects tab; only the detail entry carries a project id and
 * state.
 */
#include "ProjectSheets.h"

SheetEntry ProjectSheets::createProject()
{
    return {createProjectKind, QString(), createProjectLayer, AppTab::Projects, {}};
}

SheetEntry ProjectSheets::projectDetail(const AccountProject &project)
{
    return {projectDetailKind, project.id, projectDetailLayer, AppTab::Projects,
            ProjectDetailState {project}};
}
