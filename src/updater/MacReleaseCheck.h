#pragma once

#include "MacAppRelease.h"
#include "MacUpdateError.h"
#include "UpdateVersion.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

class UpdateSignatureKey;

// The rules of the signed feed: the envelope and its signature, the release record and its
// files, and version texts. Pure functions: nothing here touches state or the network.
namespace MacReleaseCheck {

// The folder on the update host that holds the feed and the release files.
inline constexpr char releaseDirectory[] = "/updates/linux";
inline constexpr qsizetype largestFeedBytes = 65536;
inline constexpr qint64 largestFileBytes = 314572800;

using Verdict = std::variant<MacAppRelease, MacUpdateError>;

Verdict verifyRelease(const QByteArray &body, const UpdateSignatureKey &key, const QUrl &feedUrl);
// Absent when the entry keeps every file rule, else the rejection.
std::optional<MacUpdateError> validateUpdateFile(const QUrl &feedUrl, const QString &extension,
                                                 const MacUpdateFile &file);
std::optional<UpdateVersion> parseVersion(const QString &text);

// The running program's build (the application's "buildNumber" property) and display version
// (the application version, "0.1" when it has none), read at each call.
qint64 runningBuild();
QString runningDisplayVersion();

// The running build as its text reads: base-10 with an optional sign, 0 for anything else.
qint64 buildNumber(const QString &text);

} // namespace MacReleaseCheck
