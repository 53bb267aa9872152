#include "ShellSheets.h"

SheetEntry ShellSheets::createProject()
{
    return {createProjectKind, QString(), createProjectLayer, AppTab::Projects, {}};
}

SheetEntry ShellSheets::projectDetail(const AccountProject &project)
{
    return {projectDetailKind, project.id, projectDetailLayer, AppTab::Projects,
            ProjectDetailState {project}};
}

SheetEntry ShellSheets::alert(const QString &message)
{
    return {alertKind, QString(), alertLayer, std::nullopt, AlertState {message}};
}
