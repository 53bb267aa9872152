#pragma once

#include "ProjectPerson.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

// One row of the new-task sheet: one task per filled row, with its own person and due time
// while those are split.
struct CreateSubtask
{
    QUuid id = QUuid::createUuid();
    QString title;
    std::optional<ProjectPerson> assignee;
    std::optional<QDateTime> due;

    bool operator==(const CreateSubtask &) const = default;
};
