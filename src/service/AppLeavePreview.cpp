/*
 * Collects the remaining tasks and projects into two lists that are read independently, so an
 * unusable "tasks" value does not stop "projects" from being read.
 */
#include "AppLeavePreview.h"

#include "JsonReading.h"

#include <QJsonObject>
#include <QJsonValue>

AppLeavePreview AppLeavePreview::fromJson(const QJsonObject &json)
{
    AppLeavePreview preview;
    if (const auto tasks = jsonObjectArray(json.value(QLatin1String("tasks")))) {
        for (const QJsonObject &task : *tasks) {
            // Tasks need fromTaskJson: the project reader would prefer a "name" key over the
            // task's title.
            if (auto item = AppLeaveItem::fromTaskJson(task))
                preview.tasks.append(std::move(*item));
        }
    }
    if (const auto projects = jsonObjectArray(json.value(QLatin1String("projects")))) {
        for (const QJsonObject &project : *projects) {
            if (auto item = AppLeaveItem::fromJson(project))
                preview.projects.append(std::move(*item));
        }
    }
    return preview;
}
