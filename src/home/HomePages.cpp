/*
 * Fills one descriptor for the home tab and moves it into the registry, which receives the model
 * and page types as template arguments; the title goes in as a translation key, not as translated
 * text.
 */
#include "HomePages.h"

#include "HomePage.h"
#include "HomePageModel.h"
#include "PageRegistry.h"

#include <QCoreApplication>

void HomePages::registerAll(PageRegistry &registry)
{
    PageDescriptor page;
    page.tab = AppTab::Home;
    page.id = QStringLiteral("home");
    page.titleKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "首页"));
    page.tints = {QColor(255, 59, 46), QColor(122, 128, 136), QColor(255, 143, 128)};
    page.order = 0;
    page.module = PermissionModule::Home;
    // The filters and the search outlive the page's hiding.
    page.onShow = PageDescriptor::OnShow::KeepState;
    registry.addPage<HomePageModel, HomePage>(std::move(page));
}
