#pragma once

#include <QString>

#include <optional>

class QJsonObject;

// One change of the project option catalogue: an added value (no id), a renamed one (a name) or
// a removed one (enabled false), based on the catalogue revision the caller last saw.
struct ProjectOptionRequest
{
    // "categories" or "contracts".
    QString kind;
    qint64 revision = 0;
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<bool> enabled;

    QJsonObject toJson() const;
};
