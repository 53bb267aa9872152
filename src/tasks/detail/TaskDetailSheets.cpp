#include "TaskDetailSheets.h"

#include "MacTaskDetailHost.h"
#include "MainSheets.h"
#include "PageContext.h"
#include "PageRegistry.h"

void TaskDetailSheets::registerAll(PageRegistry &registry)
{
    registry.addSheet(MainSheets::taskDetailKind,
                      [](const SheetEntry &entry, const PageContext &context,
                         std::function<void()> close, QWidget *parent) -> MacOverlayHost * {
                          const auto *state = entry.state<MainSheets::TaskDetailState>();
                          if (!state || !context.store)
                              return nullptr;
                          return new MacTaskDetailHost(state->task, state->allowsRestore, context,
                                                       std::move(close), parent);
                      });
}
