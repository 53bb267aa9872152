#pragma once

#include "MacUpdateFile.h"

#include <QString>
#include <QUrl>

#include <optional>

// The release record inside the signed feed, after its signature and rules were checked.
struct MacAppRelease
{
    QString version;
    qint64 build = 0;
    QUrl url;
    QString sha256;
    qint64 bytes = 0;
    std::optional<MacUpdateFile> diskImage;
    QString notes;
    QString minimumSystemVersion;

    MacUpdateFile mainArchive() const { return {url, sha256, bytes}; }

    bool operator==(const MacAppRelease &) const = default;
};
