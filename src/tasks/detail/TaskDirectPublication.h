#pragma once

#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class TaskDetailModel;
struct TodayTask;

// Completing a self-operated project's task in one step by recording the link of a video that
// is already out: the test that offers it and the save as a direct publication.
class TaskDirectPublication
{
public:
    // The store's copy of the task when it qualifies.
    static std::optional<TodayTask> candidate(const TaskDetailModel &model);
    // Sends only the link that the pasted text holds, with the version taken when the alert
    // opened. Writes nothing into a model that went away.
    static QCoro::Task<void> save(QPointer<TaskDetailModel> model);
};
