#include "HomeListInputs.h"
#include "TaskReads.h"

#include "SessionStore.h"

HomeListInputs HomeListInputs::fromStore(const SessionStore &store)
{
    HomeListInputs inputs;
    inputs.todayTasks = store.taskReads().todayTasks();
    inputs.homeProjects = store.taskReads().homeProjects();
    inputs.homeTodoCounts = store.taskReads().homeTodoCounts();
    inputs.projectOptions = store.projectOptions();
    inputs.catalogProjects = store.catalogProjects();
    inputs.projectsUnavailable = store.projectsUnavailable();
    inputs.isLoadingTasks = store.isLoadingTasks();
    inputs.hasBoardTasks = !store.taskReads().boardTasks().isEmpty();
    return inputs;
}
