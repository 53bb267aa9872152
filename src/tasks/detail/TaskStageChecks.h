#pragma once

#include <QList>
#include <QString>

#include <optional>

class TaskDetailModel;
struct TodayTask;

// Whether the overlay's current stage may be completed, read from the model's state alone.
// Messages are localisation keys.
class TaskStageChecks
{
public:
    static bool canPressPrimary(const TaskDetailModel &model);
    static bool hasDoneChild(const TaskDetailModel &model);
    static bool allItemsDone(const TaskDetailModel &model);
    // Nothing when the stage may be completed, else the first failing check's message.
    static std::optional<QString> validatePrimaryAction(const TaskDetailModel &model);

private:
    static std::optional<QString> scriptMessage(const TaskDetailModel &model,
                                                const QList<TodayTask> &done);
    static std::optional<QString> publishMessage(const TaskDetailModel &model,
                                                 const QList<TodayTask> &done);
    static std::optional<QString> topicMessage(const TaskDetailModel &model,
                                               const QList<TodayTask> &done);
    static std::optional<QString> shootMessage(const TaskDetailModel &model,
                                               const QList<TodayTask> &done);
};
