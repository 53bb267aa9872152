/*
 * Checks the arithmetic of the sign-in page without showing a window: where LoginLayout places its
 * children, how the floating icons scale and shift, and how the organisation slider maps positions
 * to options. fixedMeasure stands in for real widgets, so the expected frames can be worked out by
 * hand. place() returns one list of frames, which the tests index by LoginLayout::Child. Each slot
 * ending in _data supplies the rows for the slot of the same name.
 */
#include "AuthOrgSlider.h"
#include "LoginFloatingIcons.h"
#include "LoginLayout.h"

#include <QtTest>

namespace {

// Children of fixed heights: wordmark 64:190, title 40, slogan 22, form `formHeight`, choices
// 132 high and at most 420 wide.
LoginLayout::Measure fixedMeasure(double formHeight)
{
    // The height is captured by value, because the returned function is used after this call has
    // ended.
    return [formHeight](LoginLayout::Child child, double width) -> QSizeF {
        switch (child) {
        case LoginLayout::Wordmark:
            // The height follows the width: 190 wide gives 64 high, and 120 wide gives about 40.4.
            return {width, width * 64 / 190};
        case LoginLayout::Title:
            return {width, 40};
        case LoginLayout::Slogan:
            return {width, 22};
        case LoginLayout::Form:
            return {width, formHeight};
        case LoginLayout::Choices:
            return {std::min(width, 420.0), 132};
        case LoginLayout::Decor:
            return {width, 0};
        }
        return {};
    };
}

} // namespace

class TestSignInGeometry : public QObject
{
    Q_OBJECT

private slots:
    void columnWidth_data();
    void columnWidth();
    void wordmarkEnds_data();
    void wordmarkEnds();
    void requestedHeight_data();
    void requestedHeight();
    void reducedMotionJumps();
    void withoutWelcomeFormAtColumnTop();
    void iconScale_data();
    void iconScale();
    void iconsMoveAside_data();
    void iconsMoveAside();
    void iconsStillWithoutTime();
    void sliderGeometry();
};

void TestSignInGeometry::columnWidth_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("column");
    // The rows fit the page width less 24, held between 0 and 300: 300 gives 276, 324 just reaches
    // the limit, and 20 would give -4 and so becomes 0.
    QTest::newRow("860") << 860.0 << 300.0;
    QTest::newRow("300") << 300.0 << 276.0;
    QTest::newRow("324") << 324.0 << 300.0;
    QTest::newRow("below 24") << 20.0 << 0.0;
}

void TestSignInGeometry::columnWidth()
{
    QFETCH(double, width);
    QFETCH(double, column);
    QCOMPARE(LoginLayout::columnWidth(width), column);
}

void TestSignInGeometry::wordmarkEnds_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("startWidth");
    QTest::newRow("860") << 860.0 << 190.0;
    QTest::newRow("300") << 300.0 << 156.0;
}

void TestSignInGeometry::wordmarkEnds()
{
    QFETCH(double, width);
    QFETCH(double, startWidth);
    LoginLayout layout;
    layout.viewport = {width, 680};
    const QRectF bounds(0, 0, width, 680);
    const auto measure = fixedMeasure(200);

    layout.progress = 0;
    const QList<QRectF> start = layout.place(bounds, measure);
    QCOMPARE(start[LoginLayout::Wordmark].width(), startWidth);
    // At the start the wordmark is centred across the page; at the end it is tied to the top right
    // corner.
    QCOMPARE(start[LoginLayout::Wordmark].center().x(), width / 2);

    layout.progress = 1;
    layout.formIsOpen = true;
    const QList<QRectF> end = layout.place(bounds, measure);
    QCOMPARE(end[LoginLayout::Wordmark].width(), 120.0);
    QCOMPARE(end[LoginLayout::Wordmark].top(), 20.0);
    // On the 860 page the finished wordmark runs from x 720 to 840.
    QCOMPARE(end[LoginLayout::Wordmark].right(), width - 20);
    // The slogan sits in its slot of the column, as wide as the column.
    QCOMPARE(end[LoginLayout::Slogan].width(), LoginLayout::columnWidth(width));
    QCOMPARE(end[LoginLayout::Slogan].top(), end[LoginLayout::Title].bottom() + 8);
    QCOMPARE(end[LoginLayout::Form].top(), end[LoginLayout::Slogan].bottom() + 28);

    // Half way the wordmark is half way.
    layout.progress = 0.5;
    const QList<QRectF> middle = layout.place(bounds, measure);
    // For the two rows this is (190 + 120) / 2 = 155 and (156 + 120) / 2 = 138.
    QCOMPARE(middle[LoginLayout::Wordmark].width(), (startWidth + 120) / 2);
}

void TestSignInGeometry::requestedHeight_data()
{
    QTest::addColumn<bool>("formIsOpen");
    QTest::addColumn<double>("formHeight");
    QTest::addColumn<double>("viewportHeight");
    QTest::addColumn<double>("height");
    // Column 40 + 8 + 22 + 28 + form; + 64.
    QTest::newRow("tall form scrolls") << true << 900.0 << 680.0 << 40 + 8 + 22 + 28 + 900 + 64.0;
    // The sum for the tall form is 1062, more than the viewport. Here it is only 262, so the
    // viewport's 680 wins.
    QTest::newRow("short form fills viewport") << true << 100.0 << 680.0 << 680.0;
    // With the form closed its 900 does not count: 132 + 250 = 382 exceeds the viewport of 300. In
    // the next row 382 is below 680, so the viewport height stands.
    QTest::newRow("choices and hero") << false << 900.0 << 300.0 << 132 + 250.0;
    QTest::newRow("start page never grows") << false << 900.0 << 680.0 << 680.0;
}

void TestSignInGeometry::requestedHeight()
{
    QFETCH(bool, formIsOpen);
    QFETCH(double, formHeight);
    QFETCH(double, viewportHeight);
    QFETCH(double, height);
    LoginLayout layout;
    layout.formIsOpen = formIsOpen;
    layout.viewport = {860, viewportHeight};
    // No size is proposed, so the width of the result is that of the viewport.
    QCOMPARE(layout.sizeThatFits(std::nullopt, fixedMeasure(formHeight)), QSizeF(860, height));
}

void TestSignInGeometry::reducedMotionJumps()
{
    LoginLayout layout;
    layout.reduceMotion = true;
    layout.formIsOpen = true;
    layout.progress = 0.3; // mid-animation: ignored
    layout.viewport = {860, 680};
    const QList<QRectF> frames = layout.place(QRectF(0, 0, 860, 680), fixedMeasure(200));
    // The end width, although progress is 0.3; a wordmark still on its way would be wider than
    // 120.
    QCOMPARE(frames[LoginLayout::Wordmark].width(), 120.0);
    QCOMPARE(frames[LoginLayout::Wordmark].top(), 20.0);
}

void TestSignInGeometry::withoutWelcomeFormAtColumnTop()
{
    LoginLayout layout;
    layout.includesWelcome = false;
    layout.formIsOpen = true;
    layout.progress = 1;
    layout.viewport = {860, 680};
    const QList<QRectF> frames = layout.place(QRectF(0, 0, 860, 680), fixedMeasure(200));
    // The stack is the form alone, centred on the whole bounds.
    QCOMPARE(frames[LoginLayout::Form].top(), 340 - 100.0);
    QCOMPARE(frames[LoginLayout::Choices].bottom(), 680.0);
    // The decor gets what the choices leave: 680 - 132 = 548 high, over the full width.
    QCOMPARE(frames[LoginLayout::Decor], QRectF(0, 0, 860, 680 - 132));
}

void TestSignInGeometry::iconScale_data()
{
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<double>("scale");
    // The smaller of width / 390 and height / 410 counts, up to 1.12. The double page gives 2 both
    // ways and is capped; the narrow one gives 0.5 and 2, so 0.5.
    QTest::newRow("table size") << QSizeF(390, 410) << 1.0;
    QTest::newRow("double is capped") << QSizeF(780, 820) << 1.12;
    QTest::newRow("narrow") << QSizeF(195, 820) << 0.5;
}

void TestSignInGeometry::iconScale()
{
    QFETCH(QSizeF, page);
    QFETCH(double, scale);
    QCOMPARE(LoginFloatingIcons::scaleFactor(page.width(), page.height()), scale);
}

void TestSignInGeometry::iconsMoveAside_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("formIsOpen");
    QTest::addColumn<double>("fraction");
    // Fractions are of the page width. At 400 an open form moves icon 2 from 376 to 400 and icon 3
    // from 30 to 7.5, each towards its nearer edge.
    QTest::newRow("right edge") << 2 << 400.0 << true << 1.0;
    QTest::newRow("left edge") << 3 << 400.0 << true << 0.01875;
    QTest::newRow("middle stays") << 1 << 400.0 << true << 0.62;
    // Icon 2 keeps its 0.94 when the page is 500 wide, and icon 3 keeps 0.075 at 400 when no form
    // is open.
    QTest::newRow("wide page") << 2 << 500.0 << true << 0.94;
    QTest::newRow("no form") << 3 << 400.0 << false << 0.075;
}

void TestSignInGeometry::iconsMoveAside()
{
    QFETCH(int, index);
    QFETCH(double, width);
    QFETCH(bool, formIsOpen);
    QFETCH(double, fraction);
    // The comparison is relative, so it suits these fractions but would not work for an expected
    // value of 0.
    QVERIFY(
        qFuzzyCompare(LoginFloatingIcons::horizontalFraction(index, width, formIsOpen), fraction));
}

void TestSignInGeometry::iconsStillWithoutTime()
{
    const QSizeF page(390, 410);
    QCOMPARE(LoginFloatingIcons::centre(0, page, false, std::nullopt),
             QPointF(0.21 * 390, 0.14 * 410));
    const QPointF moved = LoginFloatingIcons::centre(0, page, false, 1.0);
    // The page has the table size, so the scale is 1. The two limits alone would also accept an
    // icon that never moves, which is why the last check asks for a difference.
    QVERIFY(qAbs(moved.x() - 0.21 * 390) <= 5);
    QVERIFY(qAbs(moved.y() - 0.14 * 410) <= 8);
    QVERIFY(moved != LoginFloatingIcons::centre(0, page, false, std::nullopt));
}

void TestSignInGeometry::sliderGeometry()
{
    const QStringList options {QStringLiteral("加入组织"), QStringLiteral("创建组织")};
    const double W = 300;
    // Two thumbs and a margin of 3 at each end fill the track: (300 - 6) / 2 = 147. The second
    // option therefore rests at 3 + 147 = 150.
    QCOMPARE(AuthOrgSlider::thumbWidth(W), 147.0);
    QCOMPARE(AuthOrgSlider::restPosition(options[0], options, W), 3.0);
    QCOMPARE(AuthOrgSlider::restPosition(options[1], options, W), 150.0);
    // A value that is not among the options rests at the first one.
    QCOMPARE(AuthOrgSlider::restPosition(QStringLiteral("其他"), options, W), 3.0);
    QCOMPARE(AuthOrgSlider::optionUnderThumb(3, W), 0);
    QCOMPARE(AuthOrgSlider::clampThumb(-500, W), 3.0);
    // The furthest position is 150, the same as the second option's resting place.
    QCOMPARE(AuthOrgSlider::clampThumb(900, W), W - 147 - 3);
    // The centre just right of the middle selects the second option.
    QCOMPARE(AuthOrgSlider::optionUnderThumb(150 - 73.5 + 0.5, W), 1);
    // Half a thumb is 73.5, so the centre lies exactly on 150 here, and a tie goes to the first
    // option.
    QCOMPARE(AuthOrgSlider::optionUnderThumb(150 - 73.5, W), 0);
    // (4 - 6) / 2 would be negative; the width stops at 0.
    QCOMPARE(AuthOrgSlider::thumbWidth(4), 0.0);
}

// Runs with a QCoreApplication only, so a test added here must not create widgets.
QTEST_GUILESS_MAIN(TestSignInGeometry)
#include "tst_SignInGeometry.moc"
