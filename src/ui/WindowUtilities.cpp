/*
 * Puts trimmed text on the clipboard and encodes pictures as JPEG, with downscaledSize setting the
 * pixel size for downscaledJPEGData.
 */
#include "WindowUtilities.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

void WindowUtilities::copyToPasteboard(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(trimmed);
}

QSize WindowUtilities::downscaledSize(const QSize &size, double maxSide)
{
    // With maxSide 256, 1000 × 500 has scale 0.256 and becomes 256 × 128; a side that would round
    // to 0 stays at 1.
    const double longest = std::max(size.width(), size.height());
    const double scale = longest > maxSide ? maxSide / longest : 1.0;
    const auto side = [scale](int value) { return std::max(1, int(std::round(value * scale))); };
    return QSize(side(size.width()), side(size.height()));
}

std::optional<QByteArray> WindowUtilities::downscaledJPEGData(const QImage &image, double maxSide,
                                                              double quality)
{
    if (image.isNull())
        return std::nullopt;
    const QSize size = downscaledSize(image.size(), maxSide);
    QImage drawn(size, QImage::Format_RGB32);
    // JPEG has no alpha channel, so transparent parts of the picture come out white. The fill also
    // replaces the new image's uninitialised pixels.
    drawn.fill(Qt::white);
    {
        // The scope ends the painter before the image is saved.
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(), size), image);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    const int jpegQuality = std::clamp(int(std::round(quality * 100)), 0, 100);
    if (!drawn.save(&buffer, "JPEG", jpegQuality) || data.isEmpty())
        return std::nullopt;
    return data;
}
