#include "NoticePages.h"

#include "NoticePage.h"
#include "NoticePageModel.h"
#include "PageRegistry.h"

void NoticePages::registerAll(PageRegistry &registry)
{
    registry.addPage<NoticePageModel, NoticePage>(AppTab::Notice, PageRegistry::OnShow::Reset);
}
