#pragma once

#include <QtGlobal>

#include <compare>

// A display or system version as (major, minor, patch); missing parts are 0.
struct UpdateVersion
{
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;

    auto operator<=>(const UpdateVersion &) const = default;
};
