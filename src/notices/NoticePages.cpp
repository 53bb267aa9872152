/*
 * Describes the notice tab's page in one descriptor and hands it to the registry together with its
 * model and widget types.
 */
#include "NoticePages.h"

#include "NoticePage.h"
#include "NoticePageModel.h"
#include "PageRegistry.h"

#include <QCoreApplication>

void NoticePages::registerAll(PageRegistry &registry)
{
    PageDescriptor page;
    page.tab = AppTab::Notice;
    page.id = QStringLiteral("notice");
    // QT_TRANSLATE_NOOP only marks a literal for translation, so both title keys hold the source
    // text.
    page.titleKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "处理中心"));
    page.attentionTitleKey = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "处理中心，有待处理"));
    page.tints = {QColor(78, 84, 92), QColor(176, 182, 190), std::nullopt};
    page.markAlone = true;
    page.place = PageDescriptor::Place::Foot;
    page.order = 2;
    page.module = PermissionModule::Handle;
    page.onShow = PageDescriptor::OnShow::Reset;
    registry.addPage<NoticePageModel, NoticePage>(std::move(page));
}
