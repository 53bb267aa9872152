#pragma once

#include <QImage>
#include <QString>

#include <optional>

// Reads a picked avatar picture safely: refuses files over a size cap, decodes through
// QImageReader with an allocation limit, and re-encodes it as a small JPEG data address.
class AvatarImageReader
{
public:
    static constexpr qint64 maximumFileBytes = 20 * 1024 * 1024;
    static constexpr int allocationLimitMegabytes = 128;
    static constexpr int longestSide = 256;
    static constexpr double jpegQuality = 0.45;

    struct Avatar
    {
        QImage image; // as decoded
        QString dataURL; // "data:image/jpeg;base64,…"
    };

    // None when the file is too large, unreadable or not a picture.
    static std::optional<Avatar> read(const QString &path);
};
