#pragma once

#include "UpdateVersion.h"

#include <QString>

#include <optional>

// The running system's Debian release, which a release's minimum system version names.
namespace SystemRequirement {

// The files the version is read from; tests point them elsewhere.
struct Sources
{
    QString debianVersionFile = QStringLiteral("/etc/debian_version");
    QString osReleaseFile = QStringLiteral("/etc/os-release");
};

// From the Debian version file, else from os-release's VERSION_ID when its ID is debian;
// absent when neither gives a version.
std::optional<UpdateVersion> debianVersion(const Sources &sources);

// A system whose version cannot be read does not meet any minimum.
bool meets(const std::optional<UpdateVersion> &system, const QString &minimumSystemVersion);

} // namespace SystemRequirement
