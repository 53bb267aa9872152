#pragma once

#include "AccountProject.h"

#include <QString>

#include <optional>

// A project linked to a customer, as the customer form lists it: the id, the name to show
// (never empty: "无" when nothing better is known) and the store's project when it holds one.
struct CustomerLinkedProject
{
    QString id;
    QString name;
    std::optional<AccountProject> project;

    bool operator==(const CustomerLinkedProject &other) const = default;
};
