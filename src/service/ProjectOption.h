#pragma once

#include <QString>

#include <optional>

class QJsonValue;

// One project category or contract type of the organisation's option catalogue.
// Decoded strictly: each key must hold exactly the JSON kind of its field.
struct ProjectOption
{
    QString id;
    QString name;
    bool enabled = false;
    std::optional<QString> billingRule;

    // "id" and "name" strings and "enabled" a boolean are required; "billingRule" is a string,
    // null or missing. Unknown keys are ignored.
    static std::optional<ProjectOption> decode(const QJsonValue &json);

    bool operator==(const ProjectOption &other) const = default;
};
