#include "HomeListInputs.h"

#include "SessionStore.h"

HomeListInputs HomeListInputs::fromStore(const SessionStore &store)
{
    HomeListInputs inputs;
    inputs.todayTasks = store.todayTasks();
    inputs.homeProjects = store.homeProjects();
    inputs.homeTodoCounts = store.homeTodoCounts();
    inputs.projectOptions = store.projectOptions();
    inputs.catalogProjects = store.catalogProjects();
    inputs.projectsUnavailable = store.projectsUnavailable();
    inputs.isLoadingTasks = store.isLoadingTasks();
    inputs.hasBoardTasks = !store.boardTasks().isEmpty();
    return inputs;
}
