/*
 * Describes the finance page to the registry: its tab, title, tints, place in the order and the
 * right it needs, together with the model and widget types that make up the page.
 */
#include "FinancePages.h"

#include "FinancePage.h"
#include "FinancePageModel.h"
#include "PageRegistry.h"

void FinancePages::registerAll(PageRegistry &registry)
{
    PageDescriptor page;
    page.tab = AppTab::Finance;
    page.id = QStringLiteral("finance");
    page.titleKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "财务"));
    page.tints = {QColor(0, 151, 165), QColor(91, 97, 105), QColor(85, 213, 220)};
    page.order = 5;
    page.module = PermissionModule::Finance;
    page.needsFinanceRight = true;
    // The page starts afresh each time it is shown anew.
    page.onShow = PageRegistry::OnShow::Reset;
    registry.addPage<FinancePageModel, FinancePage>(std::move(page));
}
