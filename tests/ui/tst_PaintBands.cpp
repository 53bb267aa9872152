/*
 * Checks that painting a shape in bands of device rows gives the same pixels as painting it whole,
 * and that the bands keep to whole rows and to the painter's clip. The pixel test draws one scene
 * both ways on equal canvases and compares the images. The other tests pass inBands a callback
 * that counts or records its calls and, where it matters, looks at the clip set for that call. Qt
 * Test runs a slot with a _data partner once for each row the partner adds. Each test makes its
 * own device and painter, so no state passes between them.
 */
#include "PaintBands.h"
#include "PixelCompare.h"
#include "ShapePaths.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QtTest>

#include <cmath>

namespace {

using PixelCompare::canvas;
using PixelCompare::largestDifference;

enum class Outline { Capsule, Card, Circle };

QPainterPath outline(Outline kind, const QRectF &rect)
{
    QPainterPath path;
    switch (kind) {
    case Outline::Capsule:
        return ShapePaths::capsule(rect);
    case Outline::Card:
        return ShapePaths::continuousRoundedRect(rect, 16);
    case Outline::Circle:
        path.addEllipse(rect);
        return path;
    }
    return path;
}

// What the painter's clip was during one callback. It has to be copied there, because inBands
// takes its clip off again before it returns; deviceClip stays empty when clipped is false.
struct Band
{
    bool clipped = false;
    QRectF deviceClip;
};

} // namespace

// Lets Outline travel in a QVariant, which a test data column needs. The macro specialises a
// template at global scope, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Outline)

class TestPaintBands : public QObject
{
    Q_OBJECT

private slots:
    void paintsAsOneFill_data();
    void paintsAsOneFill();
    void bandsAreWholeDeviceRows_data();
    void bandsAreWholeDeviceRows();
    void keepsThePaintersClipAndSkipsWhatIsOutOfSight_data();
    void keepsThePaintersClipAndSkipsWhatIsOutOfSight();
    void paintsOnceWhereItCannotBand();
};

void TestPaintBands::paintsAsOneFill_data()
{
    QTest::addColumn<Outline>("kind");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<double>("dpr");
    QTest::addColumn<bool>("stroked");
    QTest::addColumn<bool>("clipped");
    QTest::newRow("capsule, 1x") << Outline::Capsule << QRectF(4.5, 5.5, 180, 28) << 1.0 << false
                                 << false;
    QTest::newRow("capsule with its rim, 1x")
        << Outline::Capsule << QRectF(4.5, 5.5, 180, 28) << 1.0 << true << false;
    QTest::newRow("capsule with its rim, 1.5x")
        << Outline::Capsule << QRectF(3, 7, 120, 32) << 1.5 << true << false;
    QTest::newRow("capsule with its rim, 2x, a quarter point in")
        << Outline::Capsule << QRectF(2.25, 6.75, 90, 24) << 2.0 << true << false;
    QTest::newRow("card, 1.25x") << Outline::Card << QRectF(6, 4, 220, 150) << 1.25 << false
                                 << false;
    QTest::newRow("card with its rim under a clip, 2x")
        << Outline::Card << QRectF(6, 4, 220, 150) << 2.0 << true << true;
    QTest::newRow("circle with its rim, 1x")
        << Outline::Circle << QRectF(10.5, 8.5, 120, 120) << 1.0 << true << false;
    QTest::newRow("circle under a clip, 1.5x")
        << Outline::Circle << QRectF(10, 8, 120, 120) << 1.5 << false << true;
}

// The bands give the pixels of one fill and one stroke, at whole and fractional places and
// scales, inside a clip the painter already had.
void TestPaintBands::paintsAsOneFill()
{
    QFETCH(Outline, kind);
    QFETCH(QRectF, rect);
    QFETCH(double, dpr);
    QFETCH(bool, stroked);
    QFETCH(bool, clipped);
    const QPainterPath path = outline(kind, rect);
    const QSize size(int(rect.right()) + 12, int(rect.bottom()) + 12);
    const auto paint = [&](bool inBands) {
        QImage image = canvas(size, dpr);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The clip starts 13 in and 9 down and is half as wide, so it cuts the shape itself. For
        // the circle at 1.5x its corner (23, 17) becomes (34.5, 25.5) on the device, between
        // pixels.
        if (clipped)
            p.setClipRect(QRectF(rect.left() + 13, rect.top() + 9, rect.width() / 2, rect.height()));
        // Every colour here is translucent: a row painted twice where two bands meet would come
        // out denser and show up in the comparison.
        const QColor fill(255, 255, 255, 150);
        p.setPen(stroked ? QPen(QColor(20, 30, 60, 40), 1) : QPen(Qt::NoPen));
        p.setBrush(fill);
        if (inBands) {
            PaintBands::fillPath(p, path.translated(0, 3), QColor(0, 0, 0, 12));
            PaintBands::drawPath(p, path);
        } else {
            p.fillPath(path.translated(0, 3), QColor(0, 0, 0, 12));
            p.drawPath(path);
        }
        // The painter is still alive at the return, so it must let go of the image before the
        // image is handed back.
        p.end();
        return image;
    };
    QCOMPARE(largestDifference(paint(true), paint(false)), 0);
}

void TestPaintBands::bandsAreWholeDeviceRows_data()
{
    QTest::addColumn<double>("dpr");
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<int>("expectedBands");
    // Rows from a pixel above the shape to a pixel below it, in bands of eight.
    QTest::newRow("1x, 40 rows") << 1.0 << QRectF(2, 3, 50, 40) << 6;
    // Device rows 6 to 46, widened by one each way to 5 and 47, are 42 rows: five bands of eight
    // and one of two.
    QTest::newRow("2x, 20 points") << 2.0 << QRectF(2, 3, 50, 20) << 6;
    // 3.3 and 23.3 points become 4.95 and 34.95 device rows. Rounded outwards and widened they run
    // from 3 to 36, so 33 rows need a fifth band.
    QTest::newRow("1.5x, between device pixels") << 1.5 << QRectF(2, 3.3, 50, 20) << 5;
    // Rows 2 to 10 make exactly one band of eight, and a single band gets no clip.
    QTest::newRow("1x, six rows: painted once, unclipped") << 1.0 << QRectF(2, 3, 50, 6) << 1;
}

void TestPaintBands::bandsAreWholeDeviceRows()
{
    QFETCH(double, dpr);
    QFETCH(QRectF, bounds);
    QFETCH(int, expectedBands);
    QImage image = canvas(QSize(80, 80), dpr);
    QPainter p(&image);
    QList<Band> bands;
    PaintBands::inBands(p, bounds, [&] {
        bands.append({p.hasClipping(),
                      p.hasClipping() ? p.deviceTransform().mapRect(p.clipBoundingRect())
                                      : QRectF()});
    });
    QCOMPARE(bands.size(), expectedBands);
    const QRectF device = p.deviceTransform().mapRect(bounds);
    if (expectedBands == 1) {
        QVERIFY(!bands.first().clipped);
        return;
    }
    // The bands lie edge to edge on whole rows, no taller than the mark, from above the
    // shape's first row to below its last.
    double next = std::floor(device.top()) - 1;
    for (const Band &band : std::as_const(bands)) {
        QVERIFY(band.clipped);
        QCOMPARE(band.deviceClip.top(), next);
        QVERIFY(band.deviceClip.height() <= PaintBands::bandRows);
        QCOMPARE(band.deviceClip.top(), std::round(band.deviceClip.top()));
        next = band.deviceClip.bottom();
    }
    QVERIFY(next >= device.bottom() + 1);
    QVERIFY(!p.hasClipping());
}

void TestPaintBands::keepsThePaintersClipAndSkipsWhatIsOutOfSight_data()
{
    QTest::addColumn<QRect>("clip");
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<int>("expectedCalls");
    // The clip is ten rows high, more than one band of eight covers, so two calls are due although
    // the bounds span 180 rows.
    QTest::newRow("across the clip") << QRect(0, 20, 100, 10) << QRectF(10, 0, 50, 180) << 2;
    QTest::newRow("wholly below it") << QRect(0, 20, 100, 10) << QRectF(10, 100, 50, 80) << 0;
    // The clip and the image's pixels do not meet: nothing can change.
    QTest::newRow("a clip beyond the image")
        << QRect(0, 220, 100, 10) << QRectF(10, 0, 50, 180) << 0;
}

// A clip the painter had is narrowed for each band and is the painter's again afterwards;
// bands wholly outside it are not painted.
void TestPaintBands::keepsThePaintersClipAndSkipsWhatIsOutOfSight()
{
    QFETCH(QRect, clip);
    QFETCH(QRectF, bounds);
    QFETCH(int, expectedCalls);
    QImage image = canvas(QSize(100, 200), 1.0);
    QPainter p(&image);
    p.setClipRect(clip);
    int calls = 0;
    PaintBands::inBands(p, bounds, [&] {
        ++calls;
        // A failed check returns from the lambda only; the remaining bands still run and the count
        // below is still compared.
        QVERIFY(p.clipBoundingRect().toAlignedRect().intersects(clip));
        QVERIFY(clip.contains(p.clipBoundingRect().toAlignedRect()));
    });
    QCOMPARE(calls, expectedCalls);
    QVERIFY(p.hasClipping());
    QCOMPARE(p.clipBoundingRect().toAlignedRect(), clip);
}

void TestPaintBands::paintsOnceWhereItCannotBand()
{
    {
        QImage image = canvas(QSize(100, 100), 1.0);
        QPainter p(&image);
        // Under a rotation a band of device rows is no upright rectangle in the painter's
        // coordinates. Unrotated, rows 9 to 71 would take eight bands, so one call shows that
        // banding was given up.
        p.rotate(10);
        int calls = 0;
        PaintBands::inBands(p, QRectF(10, 10, 50, 60), [&] {
            ++calls;
            QVERIFY(!p.hasClipping());
        });
        QCOMPARE(calls, 1);
    }
    {
        // A picture records its commands: bands would record a clip and a fill each.
        QPicture picture;
        QPainter p(&picture);
        int calls = 0;
        PaintBands::inBands(p, QRectF(10, 10, 50, 60), [&] { ++calls; });
        QCOMPARE(calls, 1);
    }
}

QTEST_MAIN(TestPaintBands)
#include "tst_PaintBands.moc"
