/*
 * Compares the optimised painting helpers with slow, direct versions of the same work kept here.
 * ImageBlur is held to dividedBlur() pixel for pixel, ShadowPainter to drawWholeBlur() within one
 * level, and ImageStrips to a single drawImage() with no difference at all. Each comparison
 * renders both versions from the same inputs onto separate images and then compares these. The
 * references define what is correct, so changing one changes what the tests demand. The shadow
 * reference itself uses ImageBlur, so a failure in the blur tests is best settled first.
 */
#include "ImageBlur.h"
#include "ImageStrips.h"
#include "PixelCompare.h"
#include "ShadowPainter.h"
#include "ShapePaths.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using PixelCompare::canvas;
using PixelCompare::largestDifference;

// Passes through the test table as an int and is cast back in matchesWholeBlur().
enum class Shape { Rounded, Capsule, Circle };

// The shadow as it was made before: the whole shape blurred at its full size, then drawn once.
void drawWholeBlur(QPainter &painter, Shape shape, const QRectF &rect, double cornerRadius,
                   const QColor &color, double blurRadius, const QPointF &offset)
{
    // The shape is rendered at the target's pixel density, so that drawing it back needs no
    // scaling.
    const double dpr = painter.device()->devicePixelRatioF();
    // Room for the blur to spread past the shape. A blur radius of 8 gives 12 on each side, three
    // times the sigma of 4 used below.
    const double margin = std::ceil(blurRadius * 1.5);
    // Adding 0.5 before the conversion to int rounds to the nearest pixel: a width of 233.5 with
    // margins of 12 gives 257.5 and so 258, where truncation would give 257.
    const QSize pixels((rect.width() + 2 * margin) * dpr + 0.5,
                       (rect.height() + 2 * margin) * dpr + 0.5);
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and stray pixels would be blurred into the shadow.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        const QRectF area(margin, margin, rect.width(), rect.height());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        if (shape == Shape::Circle)
            p.drawEllipse(area);
        else if (shape == Shape::Capsule)
            p.drawPath(ShapePaths::capsule(area));
        else
            p.drawPath(ShapePaths::continuousRoundedRect(area, cornerRadius));
    }
    // The sigma is half the blur radius, in device pixels: a radius of 8 at ratio 2 gives 8. The
    // inner scope above has ended its painter by now, so the image is complete.
    QImage blurred = ImageBlur::blurred(image, blurRadius / 2 * dpr);
    {
        QPainter tint(&blurred);
        // SourceIn keeps the blurred alpha and replaces the colour. The fill is opaque because the
        // colour's own alpha is applied once, as the opacity of the final draw; using it here too
        // would fade the shadow twice.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(blurred.rect(), QColor(color.rgb()));
    }
    // Set after the tint, whose rectangle is in pixels; from here on the image is measured in
    // logical units.
    blurred.setDevicePixelRatio(dpr);
    painter.save();
    painter.setOpacity(color.alphaF());
    // The shape sits a margin inside the image, so the image starts that much up and to the left.
    painter.drawImage(rect.topLeft() + offset - QPointF(margin, margin), blurred);
    painter.restore();
}

// Mirrors the signature of drawWholeBlur() so both can be called alike. The corner radius counts
// for the rounded shape alone.
void drawShadow(QPainter &painter, Shape shape, const QRectF &rect, double cornerRadius,
                const QColor &color, double blurRadius, const QPointF &offset)
{
    switch (shape) {
    case Shape::Rounded:
        ShadowPainter::drawRoundedShadow(painter, rect, cornerRadius, color, blurRadius, offset);
        break;
    case Shape::Capsule:
        ShadowPainter::drawCapsuleShadow(painter, rect, color, blurRadius, offset);
        break;
    case Shape::Circle:
        ShadowPainter::drawCircleShadow(painter, rect, color, blurRadius, offset);
        break;
    }
}

// A tall test picture whose every row differs.
QImage stripedPicture(const QSize &size, double dpr)
{
    // The size is in device pixels. The alpha of 200 makes overlaps visible: a row painted by two
    // bands would blend twice and differ from the single draw.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256, 200));
    }
    image.setDevicePixelRatio(dpr);
    return image;
}

// Paints a tall picture with its top far above the parent's top, in bands or in one go.
class PictureWidget : public QWidget
{
public:
    PictureWidget(const QImage &picture, bool inBands, QWidget *parent)
        : QWidget(parent)
        , m_picture(picture)
        , m_inBands(inBands)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (m_inBands)
            ImageStrips::draw(p, QPointF(0, 0), m_picture);
        else
            p.drawImage(QPointF(0, 0), m_picture);
    }

private:
    QImage m_picture;
    bool m_inBands;
};

// The blur as plainly written: three box passes whose sums are divided by the box's width.
QImage dividedBlur(const QImage &image, double sigma)
{
    // When the format already matches, the copy shares its pixels with the argument; the first
    // scanLine() call detaches it, so the caller's picture stays unchanged.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0.3 || result.isNull())
        return result;
    // The box width at which three equal passes would have the variance of a Gaussian with this
    // sigma. It is rarely a whole odd number, so the passes mix the two nearest odd widths.
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    // How many passes take the narrower box; the others take one 2 wider. For sigma 6 the ideal is
    // about 12.04, so lower is 11, the quotient is -72 / -48 = 1.5, and count is 2: widths 11, 11
    // and 13.
    const int count
        = int(std::round((12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4 * lower - 4)));
    const auto pass = [&result](bool across, int radius) {
        const int width = 2 * radius + 1;
        const int lines = across ? result.height() : result.width();
        const int length = across ? result.width() : result.height();
        for (int line = 0; line < lines; ++line) {
            // Addresses a pixel along the current line, so one loop serves rows and columns alike.
            const auto at = [&](int i) -> QRgb & {
                return reinterpret_cast<QRgb *>(result.scanLine(across ? line : i))[across ? i : line];
            };
            // Sums of each channel up to each pixel; a box's sum is the difference of two.
            std::vector<std::array<int, 4>> upTo(length + 1, {0, 0, 0, 0});
            // The sums for the whole line are finished before the next loop writes, which lets the
            // pass work in place without reading pixels it has already replaced.
            for (int i = 0; i < length; ++i) {
                const QRgb p = at(i);
                upTo[i + 1] = {upTo[i][0] + qRed(p), upTo[i][1] + qGreen(p),
                               upTo[i][2] + qBlue(p), upTo[i][3] + qAlpha(p)};
            }
            for (int i = 0; i < length; ++i) {
                // The box is cut off at the ends of the line, yet the divisor stays the full
                // width, so what lies outside counts as transparent. With radius 1, the first of
                // several pixels of 255 becomes (255 + 255) / 3 = 170.
                const auto &last = upTo[std::min(length, i + radius + 1)];
                const auto &first = upTo[std::max(0, i - radius)];
                at(i) = qRgba((last[0] - first[0]) / width, (last[1] - first[1]) / width,
                              (last[2] - first[2]) / width, (last[3] - first[3]) / width);
            }
        }
    };
    for (int i = 0; i < 3; ++i) {
        const int radius = ((i < count ? lower : lower + 2) - 1) / 2;
        // A box of width 1 changes nothing. For sigma 0.8 the widths are 1, 1 and 3, so a single
        // pass does the work.
        if (radius <= 0)
            continue;
        // The integer division rounds down after every pass, so the order of passes can show in
        // the result, and the comparison is exact.
        pass(true, radius);
        pass(false, radius);
    }
    return result;
}

// A picture of scattered opaque and translucent pixels, some of them at full strength.
QImage speckledPicture(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A fixed seed gives the same picture on each call, so a failure can be repeated.
    quint32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // About a quarter of the pixels stay transparent, a quarter are opaque, and the rest
            // get an alpha drawn at random.
            const int roll = int(next() % 4);
            if (roll == 0)
                continue;
            const int alpha = roll == 1 ? 255 : int(next() % 256);
            image.setPixelColor(x, y, QColor(int(next() % 256), int(next() % 256),
                                             int(next() % 256), alpha));
        }
    }
    return image;
}

} // namespace

class TestShadowPainter : public QObject
{
    Q_OBJECT

private slots:
    void blurIsTheBoxesDivided_data();
    void blurIsTheBoxesDivided();
    void blurredShapeIsTheBlurOfTheBlackPicture_data();
    void blurredShapeIsTheBlurOfTheBlackPicture();
    void matchesWholeBlur_data();
    void matchesWholeBlur();
    void bandsMatchOneDraw_data();
    void bandsMatchOneDraw();
    void bandsOfAWidgetPartlyOutOfSight();
};

void TestShadowPainter::blurIsTheBoxesDivided_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("sigma");
    // 0.3 is the largest sigma that dividedBlur() returns without blurring.
    QTest::newRow("no blur") << QSize(9, 7) << 0.3;
    QTest::newRow("one pixel") << QSize(1, 1) << 2.0;
    QTest::newRow("slight") << QSize(40, 30) << 0.8;
    QTest::newRow("shadow") << QSize(120, 64) << 6.0;
    // The boxes are 59 and 61 wide against a picture width of 25, so across a row they are cut off
    // at both ends.
    QTest::newRow("wider than the picture") << QSize(25, 90) << 30.0;
    QTest::newRow("page wash") << QSize(250, 175) << 7.0;
    // Boxes of thousands of pixels: the widest divide as they are.
    QTest::newRow("box of about 4000") << QSize(4200, 1) << 2000.0;
    QTest::newRow("box of about 5000") << QSize(5200, 1) << 2500.0;
}

// Every pixel of the blur is the box passes' sums divided by their width, rounded down, exactly.
void TestShadowPainter::blurIsTheBoxesDivided()
{
    QFETCH(QSize, size);
    QFETCH(double, sigma);
    const QImage picture = speckledPicture(size);
    const QImage blurred = ImageBlur::blurred(picture, sigma);
    // Compared pixel by pixel.
    QCOMPARE(blurred, dividedBlur(picture, sigma));
}

void TestShadowPainter::blurredShapeIsTheBlurOfTheBlackPicture_data()
{
    blurIsTheBoxesDivided_data();
}

// The blurred black shape of any picture is the whole blur of the picture made black, pixel for
// pixel: the alpha the same, the colour channels zero.
void TestShadowPainter::blurredShapeIsTheBlurOfTheBlackPicture()
{
    QFETCH(QSize, size);
    QFETCH(double, sigma);
    const QImage picture = speckledPicture(size);
    QImage black = picture;
    for (int y = 0; y < black.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(black.scanLine(y));
        // Zero colour is valid premultiplied data at any alpha, so the alpha can be kept as it is.
        // The first scanLine() detached this copy, leaving picture in colour for the last check.
        for (int x = 0; x < black.width(); ++x)
            line[x] = qRgba(0, 0, 0, qAlpha(line[x]));
    }
    const QImage expected = ImageBlur::blurred(black, sigma);
    QCOMPARE(ImageBlur::blurredShape(black, sigma, Qt::black), expected);
    // The coloured picture must give the same result as the black one: only its alpha may count.
    QCOMPARE(ImageBlur::blurredShape(picture, sigma, Qt::black), expected);
}

void TestShadowPainter::matchesWholeBlur_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("cornerRadius");
    QTest::addColumn<double>("blurRadius");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<double>("dpr");

    const QPointF card(0, 4);
    const auto rounded = int(Shape::Rounded);
    const auto capsule = int(Shape::Capsule);
    QTest::newRow("small card, one piece")
        << rounded << QRectF(30, 30, 120, 80) << 28.0 << 8.0 << card << 1.0;
    QTest::newRow("handle row") << rounded << QRectF(30, 30, 392, 146) << 28.0 << 8.0 << card
                                << 1.0;
    QTest::newRow("tall project card")
        << rounded << QRectF(30, 30, 300, 2400) << 22.0 << 8.0 << card << 1.0;
    QTest::newRow("tall card on a ratio 2 device")
        << rounded << QRectF(30, 30, 260, 900) << 22.0 << 8.0 << card << 2.0;
    QTest::newRow("fractional size and place")
        << rounded << QRectF(30.5, 31.25, 233.5, 611.75) << 18.0 << 8.0 << card << 1.0;
    QTest::newRow("wide chip capsule")
        << capsule << QRectF(20, 20, 420, 30) << 0.0 << 3.0 << QPointF(0, 1.5) << 1.0;
    QTest::newRow("tall capsule") << capsule << QRectF(20, 20, 36, 500) << 0.0 << 6.0
                                  << QPointF(0, 2) << 1.0;
    QTest::newRow("capsule, ratio 1.5")
        << capsule << QRectF(20, 20, 300, 28) << 0.0 << 3.0 << QPointF(0, 1.5) << 1.5;
    // The radius of 60 exceeds half the height, 20, so the corners can't be drawn at the size
    // asked for.
    QTest::newRow("radius larger than the shape")
        << rounded << QRectF(20, 20, 400, 40) << 60.0 << 8.0 << card << 1.0;
    QTest::newRow("circle") << int(Shape::Circle) << QRectF(20, 20, 40, 40) << 0.0 << 6.0
                            << QPointF(0, 2) << 1.0;
}

void TestShadowPainter::matchesWholeBlur()
{
    QFETCH(int, shape);
    QFETCH(QRectF, rect);
    QFETCH(double, cornerRadius);
    QFETCH(double, blurRadius);
    QFETCH(QPointF, offset);
    QFETCH(double, dpr);
    // The canvas reaches 80 beyond the shape's right and bottom edges, more than the blur and
    // offset need: 120 wide at 30 gives 30 + 120 + 80 = 230.
    const QSize size
        = (rect.adjusted(-40, -40, 40, 40).size() + QSizeF(rect.left(), rect.top())).toSize();
    const QColor color(0, 0, 0, 60);
    // Twice, so that the second draw comes from the cache.
    for (int pass = 0; pass < 2; ++pass) {
        QImage whole = canvas(size, dpr);
        {
            QPainter p(&whole);
            p.setRenderHint(QPainter::Antialiasing);
            drawWholeBlur(p, Shape(shape), rect, cornerRadius, color, blurRadius, offset);
        }
        QImage sliced = canvas(size, dpr);
        {
            QPainter p(&sliced);
            p.setRenderHint(QPainter::Antialiasing);
            drawShadow(p, Shape(shape), rect, cornerRadius, color, blurRadius, offset);
        }
        const int difference = largestDifference(whole, sliced);
        // Only the fractional device ratio may round an edge's coverage differently.
        QVERIFY2(difference <= 1, qPrintable(QString::number(difference)));
    }
}

void TestShadowPainter::bandsMatchOneDraw_data()
{
    QTest::addColumn<double>("dpr");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("clipPath");
    QTest::addColumn<double>("opacity");

    QTest::newRow("whole pixels") << 1.0 << QPointF(10, 7) << false << 1.0;
    QTest::newRow("half pixel, translucent") << 1.0 << QPointF(10.5, 7.5) << false << 0.4;
    QTest::newRow("under a path clip") << 1.0 << QPointF(10, 7) << true << 0.7;
    QTest::newRow("ratio 2") << 2.0 << QPointF(10, 7) << true << 1.0;
    // At ratio 2 the half point lands on whole device pixels, (21, 15), unlike the same position
    // at ratio 1.
    QTest::newRow("ratio 2, half point") << 2.0 << QPointF(10.5, 7.5) << false << 1.0;
}

void TestShadowPainter::bandsMatchOneDraw()
{
    QFETCH(double, dpr);
    QFETCH(QPointF, at);
    QFETCH(bool, clipPath);
    QFETCH(double, opacity);
    // Scaled by the ratio, so the picture measures 90 by 301 logical units in each row.
    const QImage picture = stripedPicture(QSize(90, 301) * dpr, dpr);
    const QSize size(130, 340);
    QImage pictures[2] = {canvas(size, dpr), canvas(size, dpr)};
    for (int banded = 0; banded < 2; ++banded) {
        QPainter p(&pictures[banded]);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity);
        if (clipPath) {
            // The clip is the canvas with a rounded hole. The hole lies within the picture, so its
            // curved edge runs through the painted area.
            QPainterPath outside;
            outside.addRect(QRectF(0, 0, size.width(), size.height()));
            p.setClipPath(
                outside.subtracted(ShapePaths::continuousRoundedRect(QRectF(30, 30, 50, 250), 20)));
        }
        if (banded)
            ImageStrips::draw(p, at, picture);
        else
            p.drawImage(at, picture);
    }
    // No tolerance here, as both draws take the same source pixels; a seam between bands would
    // show up as a difference.
    QCOMPARE(largestDifference(pictures[0], pictures[1]), 0);
}

void TestShadowPainter::bandsOfAWidgetPartlyOutOfSight()
{
    const QImage picture = stripedPicture(QSize(80, 1200), 1);
    QImage shots[2];
    for (int banded = 0; banded < 2; ++banded) {
        QWidget window;
        window.resize(200, 240);
        auto *inner = new QWidget(&window);
        inner->setGeometry(15, 20, 170, 200);
        auto *tall = new PictureWidget(picture, banded, inner);
        // The parent is 200 high and the picture starts 517 above it, so rows 517 to 716 are the
        // ones in sight.
        tall->setGeometry(30, -517, 80, 1200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Taken before the iteration ends, when the window is destroyed along with the child
        // widgets it owns.
        shots[banded] = window.grab().toImage();
    }
    QCOMPARE(largestDifference(shots[0], shots[1]), 0);
}

QTEST_MAIN(TestShadowPainter)
#include "tst_ShadowPainter.moc"
