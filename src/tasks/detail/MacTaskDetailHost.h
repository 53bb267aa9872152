#pragma once

#include "MacOverlayHost.h"

class TaskDetailSheet;
struct PageContext;
struct TodayTask;

// The overlay host of the task detail: a panel 480 wide holding the sheet built from the task,
// with the sheet's close as the host's close. The only creator of the sheet.
class MacTaskDetailHost : public MacOverlayHost
{
    Q_OBJECT
public:
    MacTaskDetailHost(const TodayTask &task, bool allowsRestore, const PageContext &context,
                      std::function<void()> onClose, QWidget *parent = nullptr);

    TaskDetailSheet *sheet() const;
};
