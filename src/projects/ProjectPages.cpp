/*
 * Hands the registry one board page and two sheet factories. The page is described by a filled-in
 * descriptor and built from its model and view types, while a sheet is built by a callback that
 * receives the entry, the page context and a close function. Both sheets follow the same path: a
 * model made from the context's store and clock, a view over that model, then an overlay host that
 * takes the view and the close function.
 */
#include "ProjectPages.h"

#include "CreateProjectModel.h"
#include "CreateProjectSheet.h"
#include "MacOverlayHost.h"
#include "PageContext.h"
#include "PageRegistry.h"
#include "ProjectDetailModel.h"
#include "ProjectDetailPage.h"
#include "ProjectSheets.h"
#include "ProjectsPage.h"
#include "ProjectsPageModel.h"

namespace {

constexpr int sheetWidth = 480;
constexpr int sheetHeight = 640;

} // namespace

MacOverlayHost *ProjectPages::makeProjectSheet(SessionStore *store, const Clock &clock,
                                               const std::optional<AccountProject> &existing,
                                               std::function<void()> close, QWidget *parent)
{
    // The sheet's constructor needs the model, so the model is created without a parent and given
    // to the sheet afterwards. From then on deleting the sheet deletes the model too.
    auto *model = new CreateProjectModel(store, clock, existing);
    auto *sheet = new CreateProjectSheet(model);
    model->setParent(sheet);
    MacOverlayHost::Options options;
    options.panelWidth = sheetWidth;
    options.panelHeight = sheetHeight;
    auto *host = new MacOverlayHost(sheet, options, std::move(close), parent);
    host->setObjectName(existing ? QStringLiteral("editProjectHost")
                                 : QStringLiteral("createProjectHost"));
    return host;
}

void ProjectPages::registerAll(PageRegistry &registry)
{
    PageDescriptor page;
    page.tab = AppTab::Projects;
    page.id = QStringLiteral("projects");
    // QT_TRANSLATE_NOOP only marks the text for extraction, so the key holds the untranslated
    // source string.
    page.titleKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目"));
    page.tints = {QColor(26, 127, 255), QColor(122, 128, 136), QColor(90, 173, 255)};
    page.order = 3;
    page.module = PermissionModule::Projects;
    // The board starts from its defaults each time it is shown.
    page.onShow = PageDescriptor::OnShow::Reset;
    registry.addPage<ProjectsPageModel, ProjectsPage>(std::move(page));

    registry.addSheet(ProjectSheets::createProjectKind,
                      [](const SheetEntry &, const PageContext &context,
                         std::function<void()> close, QWidget *parent) {
                          return makeProjectSheet(context.store, *context.clock, std::nullopt,
                                                  std::move(close), parent);
                      });
    registry.addSheet(ProjectSheets::projectDetailKind,
                      [](const SheetEntry &entry, const PageContext &context,
                         std::function<void()> close, QWidget *parent) {
                          // The state is a pointer that may be null; the detail model then starts
                          // from a default-constructed AccountProject instead of reading through
                          // it.
                          const auto *state = entry.state<ProjectSheets::ProjectDetailState>();
                          auto *model
                              = new ProjectDetailModel(context.store, *context.clock,
                                                       state ? state->project : AccountProject());
                          auto *page = new ProjectDetailPage(model);
                          model->setParent(page);
                          auto *host = new MacOverlayHost(page, MacOverlayHost::Options(),
                                                          std::move(close), parent);
                          host->setObjectName(QStringLiteral("projectDetailHost"));
                          return host;
                      });
}
