#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class TaskDetailModel;
struct TaskDetailDraft;

// Writes the overlay's edits in one pass: new items, then changed items, then removed ones,
// each awaited before the next, and takes the results back into the model. A failure leaves
// what was written recorded, so the next save sends only the rest.
class TaskDraftSave
{
public:
    // True when everything is saved (also when nothing was pending). A failure puts its text
    // into childHint; a refusal sets none. Writes nothing into a model that went away.
    static QCoro::Task<bool> saveEdits(QPointer<TaskDetailModel> model);

private:
    static bool refuses(const TaskDetailModel &model);
    static QCoro::Task<void> write(QPointer<TaskDetailModel> model);
    static void takeResults(TaskDetailModel &model,
                            const QHash<QString, TaskDetailDraft> &prepared);
};
