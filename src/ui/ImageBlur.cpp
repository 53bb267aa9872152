#include "ImageBlur.h"

#include "PaintBands.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

std::array<int, 3> boxSizes(double sigma)
{
    const int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m
        = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4 * lower - 4);
    const int count = int(std::round(m));
    std::array<int, 3> sizes {};
    for (int i = 0; i < n; ++i)
        sizes[i] = i < count ? lower : upper;
    return sizes;
}

// A box's sums divided by its width, rounded down, as a multiply and a shift: a sum is at most
// 255 times the width, and for such sums the shift gives the quotient exactly while 255 times
// the width squared stays below 2^32. Wider boxes divide.
class BoxDivider
{
public:
    explicit BoxDivider(int width)
        : m_width(quint32(width))
        , m_multiplier(width < exactWidth ? ((quint64(1) << 32) + width - 1) / quint64(width) : 0)
    { }
    quint32 operator()(int sum) const
    {
        return m_multiplier ? quint32((quint64(quint32(sum)) * m_multiplier) >> 32)
                            : quint32(sum) / m_width;
    }

private:
    static constexpr int exactWidth = 4096;
    quint32 m_width;
    quint64 m_multiplier;
};

// The channels a pass sums: all four, or the alpha alone, for an image whose colour channels are
// zero (a black shape's, which is blurred for its alpha and tinted after). A channel's sums are
// its own, so the alpha comes out the same either way.
template<bool AlphaOnly> struct Channels
{
    static constexpr int count = AlphaOnly ? 1 : 4;

    static void add(int *sum, QRgb p, int sign)
    {
        sum[0] += sign * qAlpha(p);
        if constexpr (!AlphaOnly) {
            sum[1] += sign * qRed(p);
            sum[2] += sign * qGreen(p);
            sum[3] += sign * qBlue(p);
        }
    }
    static QRgb divided(const int *sum, const BoxDivider &divide)
    {
        if constexpr (AlphaOnly)
            return divide(sum[0]) << 24;
        else
            return qRgba(divide(sum[1]), divide(sum[2]), divide(sum[3]), divide(sum[0]));
    }
};

// One box pass over `length` pixels spaced `stride` apart; pixels outside count as transparent.
template<bool AlphaOnly>
void boxLine(QRgb *line, int length, int stride, int radius, std::vector<QRgb> &scratch)
{
    using Sums = Channels<AlphaOnly>;
    scratch.resize(length);
    for (int i = 0; i < length; ++i)
        scratch[i] = line[i * stride];
    const BoxDivider divided(2 * radius + 1);
    int sum[Sums::count] {};
    for (int i = -radius; i <= radius; ++i) {
        if (i < 0 || i >= length)
            continue;
        Sums::add(sum, scratch[i], 1);
    }
    for (int i = 0; i < length; ++i) {
        line[i * stride] = Sums::divided(sum, divided);
        const int out = i - radius;
        const int in = i + radius + 1;
        if (out >= 0)
            Sums::add(sum, scratch[out], -1);
        if (in < length)
            Sums::add(sum, scratch[in], 1);
    }
}

// One box pass down every column at once, row by row, so that memory is read in its order: the
// sums of all columns move down together. The same sums, and so the same pixels, as a pass of
// boxLine down each column.
template<bool AlphaOnly>
void boxColumns(QRgb *bits, int width, int height, int stride, int radius,
                std::vector<QRgb> &scratch, std::vector<int> &sums)
{
    using Sums = Channels<AlphaOnly>;
    scratch.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(bits + qsizetype(y) * stride, width, scratch.data() + size_t(y) * width);
    sums.assign(size_t(width) * Sums::count, 0);
    const auto add = [&](int y, int sign) {
        const QRgb *row = scratch.data() + size_t(y) * width;
        int *sum = sums.data();
        for (int x = 0; x < width; ++x, sum += Sums::count)
            Sums::add(sum, row[x], sign);
    };
    for (int y = 0; y <= radius && y < height; ++y)
        add(y, 1);
    const BoxDivider divided(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        QRgb *line = bits + qsizetype(y) * stride;
        const int *sum = sums.data();
        for (int x = 0; x < width; ++x, sum += Sums::count)
            line[x] = Sums::divided(sum, divided);
        if (const int out = y - radius; out >= 0)
            add(out, -1);
        if (const int in = y + radius + 1; in < height)
            add(in, 1);
    }
}

template<bool AlphaOnly> QImage blurredImage(const QImage &image, double sigma)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    const int w = result.width();
    const int h = result.height();
    const int stride = int(result.bytesPerLine() / sizeof(QRgb));
    QRgb *bits = reinterpret_cast<QRgb *>(result.bits());
    if constexpr (AlphaOnly) {
        // Colour the image may hold is not kept.
        for (int y = 0; y < h; ++y) {
            QRgb *line = bits + qsizetype(y) * stride;
            for (int x = 0; x < w; ++x)
                line[x] &= 0xff000000u;
        }
    }
    if (sigma <= 0.3)
        return result;
    std::vector<QRgb> scratch;
    std::vector<int> sums;
    for (int size : boxSizes(sigma)) {
        const int radius = (size - 1) / 2;
        if (radius <= 0)
            continue;
        for (int y = 0; y < h; ++y)
            boxLine<AlphaOnly>(bits + y * stride, w, 1, radius, scratch);
        boxColumns<AlphaOnly>(bits, w, h, stride, radius, scratch, sums);
    }
    return result;
}

} // namespace

QImage ImageBlur::blurred(const QImage &image, double sigma)
{
    return blurredImage<false>(image, sigma);
}

QImage ImageBlur::blurredShape(const QImage &shape, double sigma, const QColor &tint)
{
    QImage result = blurredImage<true>(shape, sigma);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    const QRectF all(QPointF(), result.deviceIndependentSize());
    PaintBands::inBands(painter, all, [&] { painter.fillRect(all, tint); });
    return result;
}
