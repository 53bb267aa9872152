#pragma once

#include <QString>
#include <QtGlobal>

// Unpacks a release zip into a new folder with libarchive, refusing anything that is not a plain
// tree: only regular files and directories, no absolute paths, no "..", no links or devices,
// within caps on entries and unpacked size. Files never keep setuid, setgid or write bits for
// others. The release must hold bin/kelvra as a regular executable file.
class ArchiveUnpacker
{
public:
    struct Limits
    {
        qint64 entries = 50000;
        qint64 bytes = qint64(2) * 1024 * 1024 * 1024;
    };

    // True when `archivePath` was unpacked whole into `destination`, which must not exist yet;
    // on false whatever was written is removed.
    static bool unpack(const QString &archivePath, const QString &destination,
                       const Limits &limits);
    static bool unpack(const QString &archivePath, const QString &destination)
    {
        return unpack(archivePath, destination, Limits());
    }
};
