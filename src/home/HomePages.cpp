#include "HomePages.h"

#include "HomePage.h"
#include "HomePageModel.h"
#include "PageRegistry.h"

void HomePages::registerAll(PageRegistry &registry)
{
    // The filters and the search outlive the page's hiding.
    registry.addPage<HomePageModel, HomePage>(AppTab::Home, PageRegistry::OnShow::KeepState);
}
