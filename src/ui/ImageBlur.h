#pragma once

class QColor;
class QImage;

// A Gaussian-like blur (three box passes) that keeps transparent edges transparent.
class ImageBlur
{
public:
    // `sigma` in pixels of the image; the image is converted to premultiplied ARGB.
    static QImage blurred(const QImage &image, double sigma);
    // A shape blurred and tinted: the alpha as blurred() gives it, every pixel `tint` at that
    // alpha (its colour channels are never read, nor blurred: a quarter of the work).
    static QImage blurredShape(const QImage &shape, double sigma, const QColor &tint);
};
