#pragma once

#include <QString>

#include <optional>

class QJsonObject;

// The body of a project create or edit. A field left absent is not sent; an empty text asks the
// service to clear that binding.
struct ProjectRequest
{
    std::optional<QString> name;
    std::optional<QString> status;
    std::optional<QString> producerId;
    std::optional<QString> operationMode;
    std::optional<qint64> publicationTarget;
    std::optional<QString> projectCategoryId;
    std::optional<QString> level;
    std::optional<QString> contractTypeId;
    std::optional<QString> billingType;
    std::optional<qint64> quotaCount;
    std::optional<qint64> cycleAmount;
    // Milliseconds since 1970 of the start of the signing day.
    std::optional<qint64> signedOn;
    std::optional<QString> customerId;
    // Edits only.
    std::optional<qint64> expectedVersion;

    QJsonObject toJson() const;
};
