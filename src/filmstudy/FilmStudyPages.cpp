#include "FilmStudyPages.h"

#include "FilmStudyPage.h"
#include "FilmStudyPageModel.h"
#include "PageRegistry.h"

#include <QCoreApplication>

void FilmStudyPages::registerAll(PageRegistry &registry)
{
    PageDescriptor page;
    page.tab = AppTab::FilmStudies;
    page.id = QStringLiteral("filmStudies");
    page.titleKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "拉片"));
    // Film studies follow the profile's right; their glyph has no wash of its own.
    page.tints = {QColor(91, 78, 172), QColor(122, 128, 136), std::nullopt};
    page.order = 4;
    page.module = PermissionModule::Profile;
    // The page starts from its defaults each time it is shown; the workspace stays.
    page.onShow = PageDescriptor::OnShow::Reset;
    registry.addPage<FilmStudyPageModel, FilmStudyPage>(std::move(page));
}
