#pragma once

#include <QMap>
#include <QString>

#include <optional>

class QJsonObject;

// A member leaving: who takes over by default, and per task or project who takes over instead.
struct StaffLeaveRequest
{
    QString memberId;
    std::optional<QString> successorId;
    QMap<QString, QString> taskAssignees;
    QMap<QString, QString> projectProducers;

    // Empty maps are left out.
    QJsonObject toJson() const;
};
