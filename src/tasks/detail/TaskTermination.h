#pragma once

#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

class TaskDetailModel;

// Ending a task from the detail: the prompt's opening and cancelling, and the run that
// terminates every target one after another with one reason. A failed run keeps what the
// service already terminated, so confirming again sends only the rest.
class TaskTermination
{
public:
    // The ids a termination sends, in first-occurrence order; the publish stage keeps the first.
    static QStringList targets(const TaskDetailModel &model);
    static void begin(TaskDetailModel &model);
    static void cancel(TaskDetailModel &model);
    // The prompt's confirmation; the run is not kept and cannot be cancelled.
    static void confirm(TaskDetailModel &model);
    static QCoro::Task<void> run(QPointer<TaskDetailModel> model);
};
