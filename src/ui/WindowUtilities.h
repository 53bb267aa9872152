#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

class QImage;

// Small helpers of the window's pages: copying a text to the clipboard and the JPEG of an avatar
// picture.
class WindowUtilities
{
public:
    // Trims white space and line breaks; an empty rest leaves the clipboard as it is.
    static void copyToPasteboard(const QString &text);
    // The size an image is drawn at: its longest side at most `maxSide`, never enlarged, each
    // side rounded (halves away from zero) and at least 1.
    static QSize downscaledSize(const QSize &size, double maxSide);
    // The image at that size as JPEG of the quality (0 to 1); absent when it cannot be encoded.
    static std::optional<QByteArray> downscaledJPEGData(const QImage &image, double maxSide,
                                                        double quality);
};
