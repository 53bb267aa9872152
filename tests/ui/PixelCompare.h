#pragma once

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>

// Pictures for comparing two ways of painting the same thing.
namespace PixelCompare {

// An opaque page of the given logical size and pixel ratio, as the widgets are painted on.
inline QImage canvas(const QSize &size, double dpr)
{
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(236, 238, 242));
    return image;
}

// The largest difference of one channel between the two pictures; 256 when their sizes differ.
inline int largestDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return worst;
}

} // namespace PixelCompare
