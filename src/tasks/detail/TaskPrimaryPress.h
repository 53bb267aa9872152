#pragma once

#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class TaskDetailModel;

// One press of the overlay's primary button: a plain save that closes the overlay, or, with an
// item marked done, the save followed by the current stage's completion flow.
class TaskPrimaryPress
{
public:
    enum class Flow { Topic, Script, Shoot, Edit, Publish };
    using FlowRunner = std::function<QCoro::Task<void>(QPointer<TaskDetailModel>, Flow)>;

    // The flow a signed-in account's press completes, by the first stage test that holds.
    static std::optional<Flow> chooseFlow(const TaskDetailModel &model);

    // The button's action: checks, then starts the body, which no one can cancel. False when
    // the press stopped before anything was started.
    static bool press(TaskDetailModel &model, FlowRunner runFlow);

    // The body: saves, closes on a plain save, checks again and runs the flow.
    static QCoro::Task<void> perform(QPointer<TaskDetailModel> model, bool advance,
                                     FlowRunner runFlow);
};
