#include "ProjectPages.h"

#include "KitText.h"
#include "MacFormSheet.h"
#include "MacOverlayHost.h"
#include "PageContext.h"
#include "PageRegistry.h"
#include "ProjectDetailModel.h"
#include "ProjectDetailPage.h"
#include "ProjectSheets.h"
#include "ProjectsPage.h"
#include "ProjectsPageModel.h"

namespace {

// An empty form sheet under its title, for the project sheet whose form comes later.
MacOverlayHost *formSheetHost(const QString &title, std::optional<double> width,
                              std::optional<double> height, std::function<void()> close,
                              QWidget *parent)
{
    auto *sheet = new MacFormSheet(title);
    MacOverlayHost::Options options;
    options.panelWidth = width;
    options.panelHeight = height;
    auto *host = new MacOverlayHost(sheet, options, std::move(close), parent);
    QObject::connect(sheet, &MacFormSheet::closeRequested, host, &MacOverlayHost::requestClose);
    return host;
}

} // namespace

void ProjectPages::registerAll(PageRegistry &registry)
{
    PageDescriptor page;
    page.tab = AppTab::Projects;
    page.id = QStringLiteral("projects");
    page.titleKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目"));
    page.glyph = QStringLiteral("folder");
    page.tints = {QColor(26, 127, 255), QColor(122, 128, 136), QColor(90, 173, 255)};
    page.order = 3;
    page.module = PermissionModule::Projects;
    // The board starts from its defaults each time it is shown.
    page.onShow = PageDescriptor::OnShow::Reset;
    registry.addPage<ProjectsPageModel, ProjectsPage>(std::move(page));

    registry.addSheet(
        ProjectSheets::createProjectKind,
        [](const SheetEntry &, const PageContext &, std::function<void()> close, QWidget *parent) {
            auto *host = formSheetHost(kitText(QT_TRANSLATE_NOOP("Kelvra", "新建项目")), 480, 640,
                                       std::move(close), parent);
            host->setObjectName(QStringLiteral("createProjectHost"));
            return host;
        });
    registry.addSheet(ProjectSheets::projectDetailKind,
                      [](const SheetEntry &entry, const PageContext &context,
                         std::function<void()> close, QWidget *parent) {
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
