/*
 * Works out the project's name and leader from the task and the project that taskProject matches;
 * the name prefers the task's own text, the leader the project's data.
 */
#include "TaskDetailModel.h"

#include "AccountProject.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "TaskCancelled.h"
#include "TaskDetailModelHelpers.h"
#include "TaskOperations.h"

using namespace TaskDetailHelpers;

// Header.

QString TaskDetailModel::projectName() const
{
    const QString t = liveTask().project.trimmed();
    const std::optional<AccountProject> project = taskProject();
    const QString p = project ? project->name.trimmed() : QString();
    if (t.isEmpty())
        return p;
    // Text starting with "rec" gives way to the matched project's name: "rec12" becomes "Spring"
    // if that is the name, and stays "rec12" without one.
    return t.startsWith(QStringLiteral("rec")) && !p.isEmpty() ? p : t;
}

ProjectPerson TaskDetailModel::projectLeader() const
{
    const std::optional<AccountProject> project = taskProject();
    const TodayTask &task = m_state.task;
    ProjectPerson leader;
    const QString producer = project ? project->producer.trimmed() : QString();
    leader.name = producer.isEmpty() ? task.producerName : producer;
    leader.avatarUrl = project && project->producerAvatarUrl
        ? project->producerAvatarUrl
        : std::optional<QString>(task.producerAvatarUrl);
    const QString colour = project ? project->producerAvatarColor.trimmed() : QString();
    leader.avatarColor = colour.isEmpty() ? task.producerAvatarColor : colour;
    const QString id = project && project->producerId ? project->producerId->trimmed() : QString();
    // With no id on either side this stores an empty string, not an empty optional, so has_value()
    // alone does not prove a usable id.
    leader.id = id.isEmpty() ? task.producerId.value_or(QString()) : id;
    return leader;
}
