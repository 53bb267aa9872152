#include "TaskPages.h"

#include "CreateTaskSheet.h"
#include "CreateTaskSheetModel.h"
#include "KitEnvironment.h"
#include "MacOverlayHost.h"
#include "MainSheets.h"
#include "PageContext.h"
#include "PageRegistry.h"
#include "TaskPage.h"
#include "TaskPageModel.h"

void TaskPages::registerAll(PageRegistry &registry)
{
    // The page starts from its defaults each time it is shown.
    registry.addPage<TaskPageModel, TaskPage>(AppTab::Tasks, PageRegistry::OnShow::Reset);
    registry.addSheet(MainSheets::createTaskKind,
                      [](const SheetEntry &entry, const PageContext &context,
                         std::function<void()> close, QWidget *parent) {
                          const auto *state = entry.state<MainSheets::CreateTaskState>();
                          auto *model = new CreateTaskSheetModel(context.store, *context.clock,
                                                                 state ? state->weekdayIndex : 0);
                          auto *sheet = new CreateTaskSheet(model);
                          model->setParent(sheet);
                          MacOverlayHost::Options options;
                          options.panelWidth = 480;
                          auto *host = new MacOverlayHost(sheet, options, close, parent);
                          host->setObjectName(QStringLiteral("createTaskHost"));
                          KitEnvironment::setCloseOverlay(sheet, std::move(close));
                          return host;
                      });
}
