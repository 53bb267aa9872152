/*
 * Reads a picked file into memory, decodes it and shrinks it to a JPEG data URL; a failed size
 * check, open, decode or encode ends in an empty optional.
 */
#include "AvatarImageReader.h"

#include "WindowUtilities.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

std::optional<AvatarImageReader::Avatar> AvatarImageReader::read(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maximumFileBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Asks for one byte past the cap, so a file that grew after the size check shows up as
    // 20,971,521 bytes and is refused, while exactly 20,971,520 passes.
    const QByteArray data = file.read(maximumFileBytes + 1);
    if (data.size() > maximumFileBytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Static in Qt 6, so this sets the limit for the whole process. At 4 bytes a pixel, 6000x4000
    // (about 91 MB) passes and 8000x6000 (about 183 MB) decodes to null.
    reader.setAllocationLimit(allocationLimitMegabytes);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const std::optional<QByteArray> jpeg
        = WindowUtilities::downscaledJPEGData(image, longestSide, jpegQuality);
    if (!jpeg)
        return std::nullopt;
    return Avatar {
        image, QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg->toBase64())};
}
