#include "AvatarImageReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

std::optional<AvatarImageReader::Avatar> AvatarImageReader::read(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maximumFileBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.read(maximumFileBytes + 1);
    if (data.size() > maximumFileBytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMegabytes);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    const QByteArray jpeg = downscaledJpeg(image);
    if (jpeg.isEmpty())
        return std::nullopt;
    return Avatar {
        image, QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg.toBase64())};
}

QByteArray AvatarImageReader::downscaledJpeg(const QImage &image)
{
    if (image.isNull())
        return {};
    QImage scaled = image;
    if (qMax(image.width(), image.height()) > longestSide)
        scaled
            = image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // JPEG has no alpha: flatten onto white.
    QImage flat(scaled.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, scaled);
    }
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (!flat.save(&out, "JPEG", jpegQuality))
        return {};
    return bytes;
}
