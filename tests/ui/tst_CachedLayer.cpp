#include "ChipSurfaceChrome.h"
#include "HoverCardSurface.h"
#include "ImageStrips.h"
#include "PixelCompare.h"
#include "ShadowCaster.h"
#include "ShadowPainter.h"
#include "ShapePaths.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

#include <cstdlib>

namespace {

using PixelCompare::canvas;
using PixelCompare::largestDifference;

struct Shapes
{
    QRectF card;
    QRectF chip;
};

Shapes shapesAt(const QPointF &origin)
{
    return {QRectF(origin, QSizeF(120, 80)), QRectF(origin + QPointF(150, 20), QSizeF(66, 30))};
}

const QColor cardShadow(0, 0, 0, 14);
const QColor chipShadow(0, 0, 0, 9);

// The shapes as they were drawn on every paint: the shadows clipped to the outside of each
// outline, the fills and the rim straight onto the canvas.
QImage paintedInPlace(const QSize &size, double dpr, const QPointF &origin, const QColor &rim)
{
    QImage image = canvas(size, dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Shapes shapes = shapesAt(origin);
    const auto outside = [&p](const QRectF &canvasRect, const QPainterPath &outline) {
        QPainterPath area;
        area.addRect(canvasRect);
        p.setClipPath(area.subtracted(outline));
    };
    p.save();
    outside(shapes.card.adjusted(-17, -17, 17, 17),
            ShapePaths::continuousRoundedRect(shapes.card, 28));
    ShadowPainter::drawRoundedShadow(p, shapes.card, 28, cardShadow, 8, QPointF(0, 4));
    p.restore();
    HoverCardSurface::paintFill(p, shapes.card, 28);
    p.save();
    outside(shapes.chip.adjusted(-7, -7, 7, 7), ShapePaths::capsule(shapes.chip));
    ShadowPainter::drawCapsuleShadow(p, shapes.chip, chipShadow, 3, QPointF(0, 1.5));
    p.setPen(QPen(rim, 1));
    p.drawPath(ShapePaths::capsule(shapes.chip));
    p.restore();
    // A chip paints within its own widget, so its rim's outer half is cut at its bounds.
    p.setClipRect(shapes.chip);
    p.fillPath(ShapePaths::capsule(shapes.chip), ChipSurfaceChrome::fillColor(ChipSurface::Light));
    p.setPen(QPen(ChipSurfaceChrome::rimColor(), 1));
    p.drawPath(ShapePaths::capsule(shapes.chip));
    return image;
}

QImage paintedCached(const QSize &size, double dpr, const QPointF &origin, const QColor &rim)
{
    QImage image = canvas(size, dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Shapes shapes = shapesAt(origin);
    ShadowCaster::paintOutside(p, ShadowCaster::Shape::Rounded, shapes.card, 28,
                               shapes.card.adjusted(-17, -17, 17, 17), cardShadow, 8, QPointF(0, 4),
                               Qt::transparent);
    HoverCardSurface::paintFill(p, shapes.card, 28);
    ShadowCaster::paintOutside(p, ShadowCaster::Shape::Capsule, shapes.chip, 0,
                               shapes.chip.adjusted(-7, -7, 7, 7), chipShadow, 3, QPointF(0, 1.5),
                               rim);
    p.setClipRect(shapes.chip);
    ChipSurfaceChrome::paintFill(p, shapes.chip, ChipSurface::Light);
    ChipSurfaceChrome::paintRim(p, shapes.chip);
    return image;
}

} // namespace

class TestCachedLayer : public QObject
{
    Q_OBJECT

private slots:
    void looksAsPaintedInPlace_data();
    void looksAsPaintedInPlace();
    void stripsShowNoSeamsAtAnyPlace_data();
    void stripsShowNoSeamsAtAnyPlace();
};

void TestCachedLayer::stripsShowNoSeamsAtAnyPlace_data()
{
    QTest::addColumn<double>("dpr");
    QTest::addColumn<QPointF>("at");
    QTest::newRow("1x, whole") << 1.0 << QPointF(2, 7);
    QTest::newRow("1x, half a pixel in") << 1.0 << QPointF(2.5, 7.5);
    QTest::newRow("1.5x, on a device pixel") << 1.5 << QPointF(2, 8);
    QTest::newRow("1.5x, between device pixels") << 1.5 << QPointF(2, 7);
    QTest::newRow("1.25x, between device pixels") << 1.25 << QPointF(3, 9);
    QTest::newRow("2x, a quarter point in") << 2.0 << QPointF(2.5, 7.25);
}

// A picture drawn in bands at a place between device pixels (a point at a scale of 1.5), under
// antialiasing as the cards paint, blended each band's edge row twice, each band covering part
// of it: a faint line across a card every band. A picture of one colour stays one colour.
void TestCachedLayer::stripsShowNoSeamsAtAnyPlace()
{
    QFETCH(double, dpr);
    QFETCH(QPointF, at);
    const int bands = 4;
    QImage picture(QSize(40, bands * ImageStrips::bandRows), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(QColor::fromRgbF(0.1f, 0.2f, 0.4f, 0.45f));
    QImage device(QSize(80, bands * ImageStrips::bandRows + 40),
                  QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(dpr);
    device.fill(Qt::white);
    {
        QPainter painter(&device);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        ImageStrips::draw(painter, at, picture);
    }
    // The picture's inside, a few rows and columns in from where it landed.
    const int left = int(at.x() * dpr) + 3;
    const int top = int(at.y() * dpr) + 3;
    const QRgb inside = device.pixel(left, top);
    for (int y = top; y < top + bands * ImageStrips::bandRows - 6; ++y) {
        for (int x = left; x < left + 30; x += 10) {
            if (device.pixel(x, y) != inside)
                QFAIL(qPrintable(QStringLiteral("row %1 differs").arg(y)));
        }
    }
}

void TestCachedLayer::looksAsPaintedInPlace_data()
{
    // Paints one after another, so later rows hit what earlier rows put in the cache.
    QTest::addColumn<double>("dpr");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QColor>("rim");

    const QColor rim(0, 0, 0, 26);
    QTest::newRow("first paint") << 1.0 << QPointF(20, 20) << rim;
    QTest::newRow("same shapes elsewhere, from the cache") << 1.0 << QPointF(40, 33) << rim;
    QTest::newRow("other rim colour is not served stale")
        << 1.0 << QPointF(40, 33) << QColor(200, 0, 0, 200);
    QTest::newRow("half-pixel origin paints in place") << 1.0 << QPointF(20.5, 20) << rim;
    QTest::newRow("device pixel ratio 2") << 2.0 << QPointF(20, 20) << rim;
    QTest::newRow("half point on a ratio 2 device") << 2.0 << QPointF(20.5, 20.5) << rim;
}

void TestCachedLayer::looksAsPaintedInPlace()
{
    QFETCH(double, dpr);
    QFETCH(QPointF, origin);
    QFETCH(QColor, rim);
    const QSize size(280, 140);
    const QImage inPlace = paintedInPlace(size, dpr, origin, rim);
    const QImage cached = paintedCached(size, dpr, origin, rim);
    // Compositing a layer first may round a channel by one.
    QVERIFY2(largestDifference(inPlace, cached) <= 2,
             qPrintable(QString::number(largestDifference(inPlace, cached))));
}

QTEST_MAIN(TestCachedLayer)
#include "tst_CachedLayer.moc"
