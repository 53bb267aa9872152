#pragma once

#include <QString>

#include <optional>

class QJsonObject;

// The texts of one task edited in place; only the given ones are sent, the version when above 0.
struct TaskTextsRequest
{
    std::optional<QString> content;
    std::optional<QString> caption;
    std::optional<QString> remark;
    qint64 expectedVersion = 0;

    bool isEmpty() const { return !content && !caption && !remark; }
    QJsonObject toJson() const;
};
