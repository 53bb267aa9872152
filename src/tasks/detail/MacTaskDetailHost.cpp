/*
 * Puts a new detail sheet in an overlay host, gives both the close callback, and turns the model's
 * closeRequested signal into the host's requestClose().
 */
#include "MacTaskDetailHost.h"

#include "KitEnvironment.h"
#include "TaskDetailModel.h"
#include "TaskDetailSheet.h"

namespace {

MacOverlayHost::Options hostOptions()
{
    MacOverlayHost::Options options;
    options.panelWidth = 480;
    return options;
}

} // namespace

MacTaskDetailHost::MacTaskDetailHost(TaskDetailModel *model, std::function<void()> onClose,
                                     QWidget *parent)
    : MacOverlayHost(new TaskDetailSheet(model), hostOptions(), onClose, parent)
{
    setObjectName(QStringLiteral("macTaskDetailHost"));
    KitEnvironment::setCloseTaskDetail(content(), onClose);
    connect(sheet()->model(), &TaskDetailModel::closeRequested, this,
            &MacOverlayHost::requestClose);
}

TaskDetailSheet *MacTaskDetailHost::sheet() const
{
    // The unchecked cast relies on the constructor passing a TaskDetailSheet as the content.
    return static_cast<TaskDetailSheet *>(content());
}
