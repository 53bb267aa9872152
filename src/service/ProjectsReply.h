#pragma once

#include "KelvraProjectRecord.h"
#include "ProjectOptions.h"

#include <QList>

#include <optional>

class JsonNode;
class QJsonObject;

// The answer to the projects read.
struct ProjectsReply
{
    QList<KelvraProjectRecord> items;
    QList<KelvraProjectRecord> catalog;
    QList<KelvraProjectRecord> choices;
    bool unavailable = false;
    std::optional<qint64> pendingCooperationCount;
    bool customerTypesAvailable = true;
    std::optional<ProjectOptions> projectOptions;

    // Reading never fails; "unavailable" true gives empty lists and no catalogue.
    static ProjectsReply fromJson(const QJsonObject &json);
    static ProjectsReply fromJson(const JsonNode &json);

    bool operator==(const ProjectsReply &other) const = default;
};
