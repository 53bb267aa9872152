#pragma once

class QImage;

// A Gaussian-like blur (three box passes) that keeps transparent edges transparent.
class ImageBlur
{
public:
    // `sigma` in pixels of the image; the image is converted to premultiplied ARGB.
    static QImage blurred(const QImage &image, double sigma);
};
