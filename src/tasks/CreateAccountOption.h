#pragma once

#include "ProjectPerson.h"

#include <QString>

#include <optional>

// A project a new task may be created in, as the sheet's project menu offers it.
struct CreateAccountOption
{
    QString id;
    QString customer;
    QString name;
    std::optional<ProjectPerson> producer;

    bool operator==(const CreateAccountOption &) const = default;
};
