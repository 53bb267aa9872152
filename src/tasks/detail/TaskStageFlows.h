#pragma once

#include "TaskPrimaryPress.h"
#include "TaskWriteOutcome.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class StoreFailure;
class TaskDetailModel;
struct TodayTask;

// The five completions of a stage: check again, collect the items the stage hands on, create
// the items that exist only in the overlay, send the one store write, then close the overlay or
// say why the stage did not complete. Hints are localisation keys or the service's texts.
class TaskStageFlows
{
public:
    // Runs the flow; fits TaskPrimaryPress::FlowRunner. Writes nothing into a model that went away.
    static QCoro::Task<void> run(QPointer<TaskDetailModel> model, TaskPrimaryPress::Flow flow);

    // The record the publish request sends for one item; nothing when the item is not listed.
    static std::optional<QMap<QString, QString>>
    publicationItemFields(const TodayTask &item, const TaskDetailModel &model);
    static QString editItemCover(const TodayTask &item, const TaskDetailModel &model);
    static QString editItemCaption(const TodayTask &item, const TaskDetailModel &model);
    // The text a failed publication shows.
    static QString publishFailureText(const StoreFailure &error);

private:
    static QList<TodayTask> handedOnItems(const TaskDetailModel &model,
                                          TaskPrimaryPress::Flow flow);
    static QCoro::Task<void> send(QPointer<TaskDetailModel> model, TaskPrimaryPress::Flow flow,
                                  QList<TodayTask> items, TaskWriteOutcome::Session session);
    static void showFailure(TaskDetailModel &model, TaskPrimaryPress::Flow flow,
                            const std::optional<StoreFailure> &error);
};
