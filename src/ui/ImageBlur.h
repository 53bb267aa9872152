#pragma once

class QImage;

// A Gaussian-like blur (three box passes) that keeps transparent edges transparent.
class ImageBlur
{
public:
    // `sigma` in pixels of the image; the image is converted to premultiplied ARGB.
    static QImage blurred(const QImage &image, double sigma);
    // The same blur of the alpha alone, for a shape to be tinted after: the colour channels come
    // out zero (black), the alpha as blurred() gives it, for a quarter of the work.
    static QImage blurredAlpha(const QImage &image, double sigma);
};
