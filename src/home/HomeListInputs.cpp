#include "HomeListInputs.h"
#include "TaskReads.h"

#include "SessionStore.h"

HomeListInputs HomeListInputs::fromStore(const SessionStore &store)
{
    HomeListInputs inputs;
    inputs.todayTasks = store.taskReads().todayTasks();
    inputs.todayEdits = store.taskReads().todayEdits();
    inputs.homeProjects = store.taskReads().homeProjects();
    inputs.homeTodoCounts = store.taskReads().homeTodoCounts();
    inputs.projectOptions = store.projectOptions();
    inputs.catalogProjects = store.catalogProjects();
    inputs.projectsUnavailable = store.projectsUnavailable();
    inputs.isLoadingTasks = store.isLoadingTasks();
    // Only the loading test reads it; the board is a copy of every open task, so it is not
    // made outside the load.
    inputs.hasBoardTasks = inputs.isLoadingTasks && !store.taskReads().boardTasks().isEmpty();
    return inputs;
}
