/*
 * Renders the same tile chrome twice, once shape by shape through HoverCardSurface and once
 * through TileChrome, and compares the two images. Each data row holds a sequence of paints, not a
 * single one, so a later paint runs after whatever the earlier ones left in TileChrome. The direct
 * rendering is made afresh for each paint and serves as the reference.
 */
#include "HoverCardSurface.h"
#include "KitMetrics.h"
#include "PixelCompare.h"
#include "TileChrome.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cstdlib>

namespace {

using PixelCompare::canvas;
using PixelCompare::largestDifference;

// The chrome as the tiles drew it on every paint.
QImage paintedDirectly(const QSize &size, double dpr, double wash)
{
    QImage image = canvas(size, dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(QPointF(0, 0), QSizeF(size));
    const double radius = KitMetrics::tileRadius;
    HoverCardSurface::paintShadow(p, card, radius);
    HoverCardSurface::paintFill(p, card, radius);
    HoverCardSurface::paintWashAndBorder(p, card, radius, wash);
    return image;
}

// Only paintOver is given the wash; paintUnder depends on size and radius alone. The order
// matters, since the wash and border have to land on top of what paintUnder drew, as in the direct
// version.
QImage paintedFromCache(const QSize &size, double dpr, double wash)
{
    QImage image = canvas(size, dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    TileChrome::paintUnder(p, size, KitMetrics::tileRadius);
    TileChrome::paintOver(p, size, KitMetrics::tileRadius, wash);
    return image;
}

} // namespace

class TestTileChrome : public QObject
{
    Q_OBJECT

private slots:
    void looksAsPaintedDirectly_data();
    void looksAsPaintedDirectly();
};

void TestTileChrome::looksAsPaintedDirectly_data()
{
    // Paints one after another, each at a size and a device pixel ratio.
    QTest::addColumn<QList<QSize>>("sizes");
    // Runs parallel to `sizes`: paint i uses sizes[i] and ratios[i], so both lists of a row need
    // the same length.
    QTest::addColumn<QList<double>>("ratios");
    QTest::addColumn<double>("wash");

    const int h = KitMetrics::tileHeight;
    QTest::newRow("task tile at rest") << QList<QSize> {{380, h}} << QList<double> {1} << 0.0;
    QTest::newRow("hovered, wash under the border")
        << QList<QSize> {{380, h}} << QList<double> {1} << 0.08;
    QTest::newRow("high density screen") << QList<QSize> {{380, h}} << QList<double> {2} << 0.0;
    QTest::newRow("fractional ratio") << QList<QSize> {{301, h}} << QList<double> {1.5} << 0.04;
    // No size may show another's chrome after a resize, nor a ratio another's.
    QTest::newRow("grid resized") << QList<QSize> {{380, h}, {420, h}, {380, h}, {200, 90}}
                                  << QList<double> {1, 1, 1, 1} << 0.0;
    // The size stays the same while the ratio goes 1, 2, 1, so size alone cannot tell these paints
    // apart.
    QTest::newRow("window moves to another screen")
        << QList<QSize> {{380, h}, {380, h}, {380, h}} << QList<double> {1, 2, 1} << 0.0;
}

void TestTileChrome::looksAsPaintedDirectly()
{
    QFETCH(QList<QSize>, sizes);
    QFETCH(QList<double>, ratios);
    QFETCH(double, wash);
    // All paints of a row share this one call, in list order. In "grid resized" the third paint
    // returns to 380 wide after one at 420, so it checks a size that comes back as well as a new
    // one.
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const QSize size = sizes.at(i);
        const double ratio = ratios.at(i);
        const QImage cached = paintedFromCache(size, ratio, wash);
        // Blending a pixmap instead of each shape rounds by a level or two, no more.
        QVERIFY2(largestDifference(cached, paintedDirectly(size, ratio, wash)) <= 3,
                 qPrintable(QStringLiteral("paint %1: %2x%3 at ratio %4")
                                .arg(i)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(ratio)));
    }
}

QTEST_MAIN(TestTileChrome)
#include "tst_TileChrome.moc"
