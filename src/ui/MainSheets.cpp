/*
 * Builds the entries that present the main window's sheets, each with its kind, identifier, layer,
 * tab and host state; it presents nothing itself.
 */
#include "MainSheets.h"

namespace {

// Later layers lie above earlier ones.
enum Layer {
    // The steps between the numbers let a new layer go in between without renumbering the others.
    CreateTaskLayer = 10,
    TaskDetailLayer = 20,
    CreateProjectLayer = 30,
    ProjectDetailLayer = 40,
    AlertLayer = 100
};

} // namespace

SheetEntry MainSheets::createTask(int weekdayIndex)
{
    return {createTaskKind, QString(), CreateTaskLayer, AppTab::Tasks,
            CreateTaskState {weekdayIndex}};
}

SheetEntry MainSheets::taskDetail(const TodayTask &task, bool allowsRestore)
{
    // Carries no tab, unlike the create-task entry, so it is not tied to a page; the task's id
    // tells one task's entry from another's.
    return {taskDetailKind, task.id, TaskDetailLayer, std::nullopt,
            TaskDetailState {task, allowsRestore}};
}

SheetEntry MainSheets::createProject()
{
    return {createProjectKind, QString(), CreateProjectLayer, AppTab::Projects, {}};
}

SheetEntry MainSheets::projectDetail(const AccountProject &project)
{
    return {projectDetailKind, project.id, ProjectDetailLayer, AppTab::Projects,
            ProjectDetailState {project}};
}

SheetEntry MainSheets::alert(const QString &message)
{
    return {alertKind, QString(), AlertLayer, std::nullopt, AlertState {message}};
}
