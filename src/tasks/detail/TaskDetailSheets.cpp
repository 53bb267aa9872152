/*
 * Packs a task into a sheet entry and registers the factory that unpacks it again, builds a model
 * from it and gives that model to the host.
 */
#include "TaskDetailSheets.h"

#include "Clock.h"
#include "MacTaskDetailHost.h"
#include "PageContext.h"
#include "PageRegistry.h"
#include "TaskDetailModel.h"

SheetEntry TaskDetailSheets::taskDetail(const TodayTask &task, bool allowsRestore)
{
    // Within this class the name means the nested struct, not the global TaskDetailState of the
    // model.
    return {taskDetailKind, task.id(), taskDetailLayer, std::nullopt,
            TaskDetailState {task, allowsRestore}};
}

void TaskDetailSheets::registerAll(PageRegistry &registry)
{
    registry.addSheet(taskDetailKind,
                      [](const SheetEntry &entry, const PageContext &context,
                         std::function<void()> close, QWidget *parent) -> MacOverlayHost * {
                          // Without this state in the entry or a store in the context there is no
                          // host, and the caller gets null.
                          const auto *state = entry.state<TaskDetailState>();
                          if (!state || !context.store)
                              return nullptr;
                          const Clock &clock = context.clock ? *context.clock : Clock::system();
                          auto *model = new TaskDetailModel(*context.store, clock, state->task,
                                                            state->allowsRestore);
                          return new MacTaskDetailHost(model, std::move(close), parent);
                      });
}
