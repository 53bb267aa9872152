#include "TaskDetailSheets.h"

#include "MacTaskDetailHost.h"
#include "PageContext.h"
#include "PageRegistry.h"

SheetEntry TaskDetailSheets::taskDetail(const TodayTask &task, bool allowsRestore)
{
    return {taskDetailKind, task.id, taskDetailLayer, std::nullopt,
            TaskDetailState {task, allowsRestore}};
}

void TaskDetailSheets::registerAll(PageRegistry &registry)
{
    registry.addSheet(taskDetailKind,
                      [](const SheetEntry &entry, const PageContext &context,
                         std::function<void()> close, QWidget *parent) -> MacOverlayHost * {
                          const auto *state = entry.state<TaskDetailState>();
                          if (!state || !context.store)
                              return nullptr;
                          return new MacTaskDetailHost(state->task, state->allowsRestore, context,
                                                       std::move(close), parent);
                      });
}
