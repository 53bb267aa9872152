#pragma once

#include "ProjectOption.h"

#include <QList>

#include <optional>

class QJsonValue;

// The organisation's catalogue of project categories and contract types with its revision.
// Taken whole or not at all.
struct ProjectOptions
{
    qint64 revision = 0;
    QList<ProjectOption> categories;
    QList<ProjectOption> contracts;

    // Strict decoding: "revision" a whole number, "categories" and "contracts" arrays of
    // decodable options; any failure makes the whole catalogue absent.
    static std::optional<ProjectOptions> decode(const QJsonValue &json);
    // Missing (undefined) and anything that does not decode give absent.
    static std::optional<ProjectOptions> fromJson(const QJsonValue &json);
    // The built-in catalogue used until the service sends one.
    static const ProjectOptions &defaults();

    bool operator==(const ProjectOptions &other) const = default;
};
