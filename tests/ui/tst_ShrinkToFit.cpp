#include "KelvraFonts.h"
#include "ShrinkToFitLabel.h"
#include "TextMeasures.h"

#include <QtTest>

// A line drawn by a view itself: the title keeps its size while it fits, shrinks in steps down to
// its floor, and is cut only below that.
class tst_ShrinkToFit : public QObject
{
    Q_OBJECT

private slots:
    void fittedFont_data()
    {
        QTest::addColumn<QString>("text");
        // The room as a share of the text's width at full size.
        QTest::addColumn<double>("room");
        QTest::addColumn<QString>("expected"); // "full", "shrunk" or "floor"
        QTest::newRow("fits") << QStringLiteral("全部") << 1.0 << QStringLiteral("full");
        QTest::newRow("a little too long") << QStringLiteral("Started") << 0.85
                                           << QStringLiteral("shrunk");
        QTest::newRow("far too long") << QStringLiteral("In progress") << 0.5
                                      << QStringLiteral("floor");
    }
    void fittedFont()
    {
        QFETCH(QString, text);
        QFETCH(double, room);
        QFETCH(QString, expected);
        const QFont base = KelvraFonts::system(11, QFont::Bold);
        const double width = TextMeasures::advance(base, text) * room;
        const QFont fitted = ShrinkToFitLabel::fittedFont(base, text, width, 0.72);
        const auto size = [](const QFont &font) {
            return font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF();
        };
        const double scale = size(fitted) / size(base);
        // Pixel sizes round to whole pixels.
        const double slack = base.pixelSize() > 0 ? 1.0 / base.pixelSize() : 1e-6;
        if (expected == QStringLiteral("full")) {
            QCOMPARE(scale, 1.0);
        } else if (expected == QStringLiteral("shrunk")) {
            QVERIFY(scale < 1 && scale > 0.72 + slack);
            QVERIFY(TextMeasures::advance(fitted, text) <= width);
        } else {
            QVERIFY(qAbs(scale - 0.72) <= slack);
            QVERIFY(TextMeasures::advance(fitted, text) > width);
        }
    }
};

QTEST_MAIN(tst_ShrinkToFit)
#include "tst_ShrinkToFit.moc"
