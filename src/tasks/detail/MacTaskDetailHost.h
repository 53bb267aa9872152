#pragma once

#include "MacOverlayHost.h"

class TaskDetailModel;
class TaskDetailSheet;

// The overlay host of the task detail: a panel 480 wide holding the sheet of the model, with the
// sheet's close as the host's close. The only creator of the sheet.
class MacTaskDetailHost : public MacOverlayHost
{
    Q_OBJECT
public:
    // The sheet takes `model` over.
    MacTaskDetailHost(TaskDetailModel *model, std::function<void()> onClose,
                      QWidget *parent = nullptr);

    TaskDetailSheet *sheet() const;
};
