/*
 * Adds the task page to the registry, along with a builder that makes the new-task overlay for a
 * sheet entry. The builder reads the weekday index from the entry's state, then makes the model,
 * the sheet and the overlay host in that order. Host and sheet share one close callback.
 */
#include "TaskPages.h"

#include "CreateTaskModel.h"
#include "CreateTaskSheet.h"
#include "KitEnvironment.h"
#include "MacOverlayHost.h"
#include "PageContext.h"
#include "PageRegistry.h"
#include "TaskPage.h"
#include "TaskPageModel.h"
#include "TaskSheets.h"

#include <QCoreApplication>

void TaskPages::registerAll(PageRegistry &registry)
{
    PageDescriptor page;
    page.tab = AppTab::Tasks;
    page.id = QStringLiteral("tasks");
    page.titleKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "任务"));
    page.tints = {QColor(0, 179, 106), QColor(122, 128, 136), QColor(61, 219, 168)};
    page.order = 1;
    page.module = PermissionModule::Tasks;
    // The page starts from its defaults each time it is shown.
    page.onShow = PageDescriptor::OnShow::Reset;
    registry.addPage<TaskPageModel, TaskPage>(std::move(page));
    registry.addSheet(TaskSheets::createTaskKind,
                      [](const SheetEntry &entry, const PageContext &context,
                         std::function<void()> close, QWidget *parent) {
                          const auto *state = entry.state<TaskSheets::CreateTaskState>();
                          // An entry without this state starts at index 0.
                          auto *model = new CreateTaskModel(context.store, *context.clock,
                                                            state ? state->weekdayIndex : 0);
                          auto *sheet = new CreateTaskSheet(model);
                          // The sheet becomes the model's parent, so the model is destroyed along
                          // with it.
                          model->setParent(sheet);
                          MacOverlayHost::Options options;
                          options.panelWidth = 480;
                          // The host must get `close` before the move below, because a moved-from
                          // std::function can no longer be relied on to hold its target.
                          auto *host = new MacOverlayHost(sheet, options, close, parent);
                          host->setObjectName(QStringLiteral("createTaskHost"));
                          KitEnvironment::setCloseOverlay(sheet, std::move(close));
                          return host;
                      });
}
