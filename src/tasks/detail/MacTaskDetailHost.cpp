#include "MacTaskDetailHost.h"

#include "Clock.h"
#include "KitEnvironment.h"
#include "PageContext.h"
#include "TaskDetailModel.h"
#include "TaskDetailSheet.h"
#include "TodayTask.h"

namespace {

MacOverlayHost::Options hostOptions()
{
    MacOverlayHost::Options options;
    options.panelWidth = 480;
    return options;
}

TaskDetailSheet *makeSheet(const TodayTask &task, bool allowsRestore, const PageContext &context)
{
    const Clock &clock = context.clock ? *context.clock : Clock::system();
    auto *model = new TaskDetailModel(*context.store, clock, task, allowsRestore);
    return new TaskDetailSheet(model);
}

} // namespace

MacTaskDetailHost::MacTaskDetailHost(const TodayTask &task, bool allowsRestore,
                                     const PageContext &context, std::function<void()> onClose,
                                     QWidget *parent)
    : MacOverlayHost(makeSheet(task, allowsRestore, context), hostOptions(), onClose, parent)
{
    setObjectName(QStringLiteral("macTaskDetailHost"));
    KitEnvironment::setCloseTaskDetail(content(), onClose);
    connect(sheet()->model(), &TaskDetailModel::closeRequested, this,
            &MacOverlayHost::requestClose);
}

TaskDetailSheet *MacTaskDetailHost::sheet() const
{
    return static_cast<TaskDetailSheet *>(content());
}
