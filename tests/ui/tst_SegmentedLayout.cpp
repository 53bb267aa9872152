/*
 * Checks the arithmetic of SegmentedLayout by plain calls, with tables for three questions: where
 * the segments lie, which one an x falls in, and which one a key moves to. A fourth test compares
 * the natural widths with font metrics. The table rows give segment widths directly, so their
 * results don't depend on the fonts installed. The expected positions are written out for an inset
 * of 2, while the vertical checks read KitMetrics::segmentedInset, so a change of that metric
 * means reworking the rows.
 */
#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "SegmentedLayout.h"

#include <QFontMetricsF>
#include <QtTest>

#include <optional>

// Qt Test stores column values as metatypes, so the direction needs one to be used in addColumn
// and QFETCH.
Q_DECLARE_METATYPE(Qt::LayoutDirection)

// The segments' geometry and the keyboard's moves, without a widget: the insets at the ends,
// the share of spare or missing room, the mirror image right to left.
class TestSegmentedLayout : public QObject
{
    Q_OBJECT
private slots:
    void segmentsShareTheTrack_data();
    void segmentsShareTheTrack();
    void anXFindsItsSegment_data();
    void anXFindsItsSegment();
    void keysMoveTheChoice_data();
    void keysMoveTheChoice();
    void naturalWidthsHoldTheirTexts();
};

using Widths = QList<double>;

// The width less both insets is the room to share out. At 104 that leaves 100, exactly 40 + 60,
// and the segments keep their natural widths.
void TestSegmentedLayout::segmentsShareTheTrack_data()
{
    QTest::addColumn<Widths>("natural");
    QTest::addColumn<double>("width");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<Widths>("lefts");
    QTest::addColumn<Widths>("widths");

    const auto ltr = Qt::LeftToRight;
    // The insets are 2 at either end.
    QTest::newRow("natural width")
        << Widths {40, 60} << 104.0 << ltr << Widths {2, 42} << Widths {40, 60};
    // 124 - 4 = 120 leaves 20 to spare, so 10 goes to each: 50 and 70, the second starting at 2 +
    // 50 = 52.
    QTest::newRow("wider: the spare room shared equally")
        << Widths {40, 60} << 124.0 << ltr << Widths {2, 52} << Widths {50, 70};
    // 54 - 4 = 50 is half of the natural 100, so each segment is halved. Missing room is taken in
    // proportion, unlike spare room, which is shared equally.
    QTest::newRow("narrower: shrunk in proportion")
        << Widths {40, 60} << 54.0 << ltr << Widths {2, 22} << Widths {20, 30};
    // 130 - 4 = 126 is 6 more than 120, so each of the three gains 2.
    QTest::newRow("three segments")
        << Widths {30, 50, 40} << 130.0 << ltr << Widths {2, 34, 86} << Widths {32, 52, 42};
    // The first segment ends at the right inset, 104 - 2 = 102, and so starts at 62; the second
    // fills 2 to 62. Results stay in segment order, not in order from left to right.
    QTest::newRow("right to left: the first is the rightmost")
        << Widths {40, 60} << 104.0 << Qt::RightToLeft << Widths {62, 2} << Widths {40, 60};
    // Counted down from the right edge at 128: 128 - 32 = 96, 96 - 52 = 44, 44 - 42 = 2.
    QTest::newRow("right to left, wider") << Widths {30, 50, 40} << 130.0 << Qt::RightToLeft
                                          << Widths {96, 44, 2} << Widths {32, 52, 42};
    // 3 - 4 is negative, and the segment's width stops at 0 instead of following it; its left
    // stays at the inset.
    QTest::newRow("no room inside the insets")
        << Widths {40} << 3.0 << ltr << Widths {2} << Widths {0};
    QTest::newRow("no segments") << Widths {} << 80.0 << ltr << Widths {} << Widths {};
}

void TestSegmentedLayout::segmentsShareTheTrack()
{
    QFETCH(Widths, natural);
    QFETCH(double, width);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(Widths, lefts);
    QFETCH(Widths, widths);

    const SegmentedLayout layout(natural, QSizeF(width, 24), direction);
    QCOMPARE(layout.count(), natural.size());
    for (int i = 0; i < layout.count(); ++i) {
        const QRectF rect = layout.segmentRect(i);
        QCOMPARE(rect.left(), lefts.at(i));
        QCOMPARE(rect.width(), widths.at(i));
        // Inset from the top and the bottom alike.
        QCOMPARE(rect.top(), KitMetrics::segmentedInset);
        QCOMPARE(rect.height(), 24 - 2 * KitMetrics::segmentedInset);
    }
    // An index outside the range gives a null rectangle. With no segments, -1 and 0 are both
    // outside.
    QVERIFY(layout.segmentRect(-1).isNull());
    QVERIFY(layout.segmentRect(layout.count()).isNull());
}

// Right to left the same widths put the second segment at 2 to 62 and the first at 62 to 102.
void TestSegmentedLayout::anXFindsItsSegment_data()
{
    QTest::addColumn<Widths>("natural");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("segment");

    // Two segments across 104: the first from 2 to 42, the second from 42 to 102.
    const Widths two {40, 60};
    const auto ltr = Qt::LeftToRight;
    const auto rtl = Qt::RightToLeft;
    QTest::newRow("left of the control") << two << ltr << -1.0 << -1;
    // The insets belong to the nearest segment, so a click at the very edge of the control still
    // chooses something.
    QTest::newRow("the leading inset") << two << ltr << 0.0 << 0;
    QTest::newRow("just before the boundary") << two << ltr << 41.9 << 0;
    // A boundary belongs to the segment on its right, whichever that is: the second here, and the
    // first at 62 right to left.
    QTest::newRow("on the boundary") << two << ltr << 42.0 << 1;
    QTest::newRow("the trailing inset") << two << ltr << 103.5 << 1;
    // The control covers 0 up to but not including its width.
    QTest::newRow("right of the control") << two << ltr << 104.0 << -1;
    QTest::newRow("right to left: the leading inset") << two << rtl << 0.0 << 1;
    QTest::newRow("right to left: before the boundary") << two << rtl << 61.9 << 1;
    QTest::newRow("right to left: on the boundary") << two << rtl << 62.0 << 0;
    QTest::newRow("right to left: the trailing inset") << two << rtl << 103.5 << 0;
    // The segments span 2 to 32, 32 to 62 and 62 to 102, so 50 lies in the second.
    QTest::newRow("three, the middle") << Widths {30, 30, 40} << ltr << 50.0 << 1;
    QTest::newRow("no segments") << Widths {} << ltr << 5.0 << -1;
}

void TestSegmentedLayout::anXFindsItsSegment()
{
    QFETCH(Widths, natural);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(double, x);
    QFETCH(int, segment);

    // The minimum of 104 matters for the row without segments: x = 5 is then inside the control,
    // and the -1 comes from there being nothing to find.
    const double width = SegmentedLayout::naturalWidth(natural);
    QCOMPARE(SegmentedLayout(natural, QSizeF(std::max(width, 104.0), 24), direction).segmentAt(x),
             segment);
}

void TestSegmentedLayout::keysMoveTheChoice_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    // -2: the key moves nothing.
    QTest::addColumn<int>("moved");

    const auto ltr = Qt::LeftToRight;
    const auto rtl = Qt::RightToLeft;
    QTest::newRow("right steps forward") << 0 << 3 << int(Qt::Key_Right) << ltr << 1;
    QTest::newRow("left steps back") << 2 << 3 << int(Qt::Key_Left) << ltr << 1;
    // At either end the choice stays put but a value is still returned, which differs from a key
    // that moves nothing.
    QTest::newRow("right stops at the last") << 2 << 3 << int(Qt::Key_Right) << ltr << 2;
    QTest::newRow("left stops at the first") << 0 << 3 << int(Qt::Key_Left) << ltr << 0;
    QTest::newRow("right to left: left steps forward") << 0 << 3 << int(Qt::Key_Left) << rtl << 1;
    QTest::newRow("right to left: right steps back") << 1 << 3 << int(Qt::Key_Right) << rtl << 0;
    QTest::newRow("down steps forward") << 1 << 3 << int(Qt::Key_Down) << ltr << 2;
    // Only the horizontal arrows are mirrored right to left; Up and Down keep their meaning, as do
    // Home and End.
    QTest::newRow("up steps back, either direction") << 1 << 3 << int(Qt::Key_Up) << rtl << 0;
    QTest::newRow("home") << 2 << 3 << int(Qt::Key_Home) << ltr << 0;
    QTest::newRow("end") << 0 << 3 << int(Qt::Key_End) << rtl << 2;
    // With -1 as the current choice, a step forward enters at index 0 and a step back at count - 1
    // = 2.
    QTest::newRow("no choice, forward: the first") << -1 << 3 << int(Qt::Key_Right) << ltr << 0;
    QTest::newRow("no choice, back: the last") << -1 << 3 << int(Qt::Key_Left) << ltr << 2;
    QTest::newRow("space moves nothing") << 0 << 3 << int(Qt::Key_Space) << ltr << -2;
    QTest::newRow("tab moves nothing") << 0 << 2 << int(Qt::Key_Tab) << ltr << -2;
    QTest::newRow("no segments") << -1 << 0 << int(Qt::Key_Right) << ltr << -2;
}

void TestSegmentedLayout::keysMoveTheChoice()
{
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, key);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(int, moved);

    const std::optional<int> result = SegmentedLayout::moved(current, count, key, direction);
    // An empty result becomes -2, since -1 already stands for no choice among the inputs.
    QCOMPARE(result.value_or(-2), moved);
}

void TestSegmentedLayout::naturalWidthsHoldTheirTexts()
{
    const QFont font = KelvraFonts::system(KitMetrics::segmentedFontSize, QFont::DemiBold);
    const QStringList texts {QStringLiteral("同一人"), QStringLiteral("逐条设置"),
                             QStringLiteral("Different times"), QString()};
    const Widths widths = SegmentedLayout::naturalWidths(font, texts);
    QCOMPARE(widths.size(), texts.size());
    // Measured with the same font that was passed to naturalWidths(); another size or weight would
    // make the bound meaningless.
    const QFontMetricsF metrics(font);
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY2(widths.at(i)
                     >= metrics.horizontalAdvance(texts.at(i)) + 2 * KitMetrics::segmentedPadding,
                 qPrintable(texts.at(i)));
    // Four Chinese characters need more room than three, so the widths must follow the text and
    // not be uniform.
    QVERIFY(widths.at(1) > widths.at(0));
    // An empty segment keeps its padding: still something to click.
    QCOMPARE(widths.at(3), 2 * KitMetrics::segmentedPadding);
}

QTEST_MAIN(TestSegmentedLayout)
#include "tst_SegmentedLayout.moc"
