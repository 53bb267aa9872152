/*
 * Describes the profile page to the registry and pairs its model type with its widget type.
 */
#include "ProfilePages.h"

#include "PageRegistry.h"
#include "ProfilePage.h"
#include "ProfilePageModel.h"

void ProfilePages::registerAll(PageRegistry &registry)
{
    PageDescriptor page;
    page.tab = AppTab::Profile;
    page.id = QStringLiteral("profile");
    // Holds the untranslated key, since QT_TRANSLATE_NOOP only marks the text.
    page.titleKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "我的"));
    page.tints = {QColor(242, 101, 0), QColor(122, 128, 136), QColor(255, 160, 74)};
    page.order = 6;
    page.module = PermissionModule::Profile;
    page.place = PageDescriptor::Place::Foot;
    // The page starts from its defaults each time it is shown.
    page.onShow = PageDescriptor::OnShow::Reset;
    // The descriptor is moved from here, so set its fields above.
    registry.addPage<ProfilePageModel, ProfilePage>(std::move(page));
}
