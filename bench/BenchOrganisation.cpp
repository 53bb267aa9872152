/*
 * Turns the sample organisation into a large one by cloning its records round-robin under new ids.
 * Everything is derived from the index, so equal arguments give the same spread. With tasks to
 * generate, `projectCount` must be above zero, as it is a divisor.
 */
#include "BenchOrganisation.h"

#include "SampleOrganisation.h"
#include "ServiceState.h"

#include <QJsonArray>
#include <QJsonObject>

void BenchOrganisation::seed(ServiceState &state, int taskCount, int projectCount,
                             const QDateTime &now)
{
    // Both lists are kept as templates, since the sample tasks are removed from the state next.
    const QList<QJsonObject> sampleProjects = state.projects();
    const QList<QJsonObject> sampleTasks = state.tasks();
    for (const QJsonObject &task : sampleTasks)
        state.removeTask(task.value("id").toString());
    QStringList projectIds;
    QStringList projectNames;
    for (int i = 0; i < projectCount; ++i) {
        QJsonObject project = sampleProjects.at(i % sampleProjects.size());
        // The finance dashboard bench's ledger refers to projects by this id format.
        const QString id = QStringLiteral("bp-%1").arg(i);
        const QString name
            = QStringLiteral("项目%1·%2").arg(i).arg(project.value("name").toString());
        project.insert("id", id);
        project.insert("name", name);
        state.putProject(project);
        projectIds << id;
        projectNames << name;
    }
    const QStringList members = SampleOrganisation::memberIds();
    const qint64 day = 86400000;
    for (int i = 0; i < taskCount; ++i) {
        QJsonObject task = sampleTasks.at(i % sampleTasks.size());
        const int project = (i * 7) % projectCount;
        task.insert("id", QStringLiteral("bt-%1").arg(i));
        task.insert("project", projectNames.at(project));
        task.insert("projectIds", QJsonArray {projectIds.at(project)});
        task.insert("assignees", QJsonArray {state.person(members.at((i / 3) % members.size()))});
        // Five tasks in a row share a day offset, from -60 to 59: task 199 gets 39 - 60 = -21
        // days, plus one hour.
        const qint64 due = now.toMSecsSinceEpoch() + ((i / 5) % 120 - 60) * day + (i % 3) * 3600000;
        task.insert("dueAt", due);
        task.insert("createdAt", due - 4 * day);
        task.remove("parentIds");
        state.putTask(task);
    }
}
