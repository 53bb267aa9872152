/*
 * Checks the sidebar's page glyphs at three levels: the layer lists that MacSidebarGlyph reports,
 * the pixels it renders, and the tab buttons and sidebar that paint them. Page descriptors come
 * from the shell's registry, and expected colours are compared either as text or as pixels within
 * a tolerance. The reduced-motion override is state shared by the tests: it is on by default, so a
 * grab taken right after a change shows the final look. The two tests of running animations turn
 * it off, and it is turned on again after each test.
 */
#include "LiquidGlassAssetIcon.h"
#include "MacSidebar.h"
#include "MacSidebarGlyph.h"
#include "MacSidebarTabButton.h"
#include "Motion.h"
#include "PageDescriptor.h"
#include "PageRegistry.h"
#include "Palette.h"
#include "ShellPages.h"
#include "ValueAnimator.h"

#include <QAccessible>
#include <QDir>
#include <QPainter>
#include <QVariantAnimation>
#include <QtTest>

// Lets AppTab be a column type in the test tables, stored by addColumn and read back by QFETCH.
Q_DECLARE_METATYPE(AppTab)

namespace {

// The tab must be registered, because the lookup's result is dereferenced without a check.
const PageDescriptor &pageOf(AppTab tab)
{
    return *ShellPages::registry().page(tab);
}

// A layer's tint as text, so that a wrong one reads plainly in a failure.
QString tintName(const MacSidebarGlyph::Layer &layer)
{
    // "own" cannot be mistaken for a tint, since the names of colours start with a hash sign.
    return layer.ownColours ? QStringLiteral("own") : layer.tint.name(QColor::HexArgb);
}

// Gives the same text form as tintName, so the two can be compared directly. Opacity is rounded to
// the nearest of 255 steps: 0.65 gives 165.75, so alpha 166, and white at 0.65 reads #a6ffffff.
QString rgb(int r, int g, int b, double opacity = 1)
{
    return QColor(r, g, b, int(std::lround(opacity * 255))).name(QColor::HexArgb);
}

// How far a pixel is from grey, 0 to 255.
int colourfulness(QRgb pixel)
{
    // The pixel must come in premultiplied. The result is the largest channel less the smallest:
    // the home mark's 255, 59, 46 gives 209, while the grey 122, 128, 136 gives 14.
    const QColor c = QColor::fromRgba(qUnpremultiply(pixel));
    return qMax(c.red(), qMax(c.green(), c.blue())) - qMin(c.red(), qMin(c.green(), c.blue()));
}

// The most colourful opaque pixel of an image.
int mostColourful(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int most = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb p = pixels.pixel(x, y);
            // Soft edges and the faint shadow are left out, as their colours are imprecise at low
            // alpha. An image with no pixel above the limit gives 0.
            if (qAlpha(p) > 200)
                most = qMax(most, colourfulness(p));
        }
    return most;
}

// Each channel may differ by at most 5 and the pixel must be nearly opaque, so a colour still
// blending in at part strength does not count. For the home mark, red 250 to 255, green 54 to 64
// and blue 41 to 51 match.
bool hasPixelNear(const QImage &image, const QColor &colour)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor c = pixels.pixelColor(x, y);
            if (c.alpha() > 240 && qAbs(c.red() - colour.red()) < 6
                && qAbs(c.green() - colour.green()) < 6 && qAbs(c.blue() - colour.blue()) < 6)
                return true;
        }
    return false;
}

// Grabbing paints the widget into a picture even if it was never shown, so most button tests need
// no window.
QImage buttonImage(MacSidebarTabButton &button)
{
    return button.grab().toImage();
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each one the rows of the
// slot with the same name ending in _data.
class TestSidebarGlyph : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void eachPageHasItsLayers_data();
    void eachPageHasItsLayers();
    void everyImageIsBundled();
    void colouredOnlyWhenSelectedOrHovered_data();
    void colouredOnlyWhenSelectedOrHovered();
    void theGroupCastsOneShadow();
    void theNoticeMarkStandsAlone();
    void readsAsSelectedWhileItsPageIsOpen();
    void hoverFadesInAndOut();
    void selectionComesInAlongTheSidebarSpring();
    void selectionUnderReducedMotionIsAtOnce();

    void screenshots();
};

void TestSidebarGlyph::initTestCase()
{
    Motion::overrideReduceMotion(true);
}

// Runs after each test, also when a check has made it return early, so a failure in an animated
// test cannot leave motion on for the next one.
void TestSidebarGlyph::cleanup()
{
    Motion::overrideReduceMotion(true);
}

// The images are listed from the bottom layer to the top, and each tint belongs to the image at
// the same position. The mask is the set of images that make up the glyph's outline, in an order
// of its own.
void TestSidebarGlyph::eachPageHasItsLayers_data()
{
    QTest::addColumn<AppTab>("tab");
    QTest::addColumn<bool>("colored");
    QTest::addColumn<QStringList>("mask");
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QStringList>("tints");

    // These two greys are shared by most pages. The finance detail and the notice's handle have
    // greys of their own further down.
    const QString greyWash = rgb(180, 185, 192);
    const QString greyMark = rgb(122, 128, 136);
    const QStringList homeImages {"sidebar-home-wash", "sidebar-home-mark"};
    const QStringList homeMask = homeImages;
    QTest::newRow("home, coloured") << AppTab::Home << true << homeMask << homeImages
                                    << QStringList {rgb(255, 143, 128), rgb(255, 59, 46)};
    QTest::newRow("home, grey") << AppTab::Home << false << homeMask << homeImages
                                << QStringList {greyWash, greyMark};

    // The tasks' mark lies under their wash, and the check over both is white.
    const QStringList tasksMask {"sidebar-tasks-wash", "sidebar-tasks-mark", "sidebar-tasks-check"};
    const QStringList tasksImages {"sidebar-tasks-mark", "sidebar-tasks-wash",
                                   "sidebar-tasks-check"};
    QTest::newRow("tasks, coloured")
        << AppTab::Tasks << true << tasksMask << tasksImages
        << QStringList {rgb(0, 179, 106), rgb(61, 219, 168), rgb(255, 255, 255)};
    QTest::newRow("tasks, grey") << AppTab::Tasks << false << tasksMask << tasksImages
                                 << QStringList {greyMark, greyWash, rgb(255, 255, 255)};

    // As with the tasks, the mask starts with the wash while the drawing starts with the mark, so
    // neither list can stand in for the other.
    const QStringList projectsMask {"sidebar-projects-wash", "sidebar-projects-mark"};
    const QStringList projectsImages {"sidebar-projects-mark", "sidebar-projects-wash"};
    QTest::newRow("projects, coloured")
        << AppTab::Projects << true << projectsMask << projectsImages
        << QStringList {rgb(26, 127, 255), rgb(90, 173, 255)};
    QTest::newRow("projects, grey") << AppTab::Projects << false << projectsMask << projectsImages
                                    << QStringList {greyMark, greyWash};

    // Coloured, the film studies show their picture as drawn; grey, a camera and its badge.
    const QStringList filmMask {"profile-film-studies"};
    QTest::newRow("film studies, coloured")
        << AppTab::FilmStudies << true << filmMask << QStringList {"profile-film-studies"}
        << QStringList {"own"};
    // The badge's tint follows the palette's ink instead of fixed numbers; its opacity of 0.85
    // becomes alpha 217.
    const QColor ink = Palette::inkColor();
    QTest::newRow("film studies, grey")
        << AppTab::FilmStudies << false << filmMask
        << QStringList {"sidebar-film-studies-camera", "sidebar-film-studies-badge"}
        << QStringList {greyMark, rgb(ink.red(), ink.green(), ink.blue(), 0.85)};

    // Only two of the four images form the mask. Between the states just the wash and the detail
    // change tint; the lines and the mark stay white at 0.65 and 0.92.
    const QStringList financeMask {"sidebar-finance-wash", "sidebar-finance-mark"};
    const QStringList financeImages {"sidebar-finance-wash", "sidebar-finance-lines",
                                     "sidebar-finance-detail", "sidebar-finance-mark"};
    QTest::newRow("finance, coloured") << AppTab::Finance << true << financeMask << financeImages
                                       << QStringList {rgb(85, 213, 220), rgb(255, 255, 255, 0.65),
                                                       rgb(0, 151, 165), rgb(255, 255, 255, 0.92)};
    QTest::newRow("finance, grey") << AppTab::Finance << false << financeMask << financeImages
                                   << QStringList {greyWash, rgb(255, 255, 255, 0.65),
                                                   rgb(91, 97, 105), rgb(255, 255, 255, 0.92)};

    const QStringList profileImages {"sidebar-profile-wash", "sidebar-profile-mark"};
    QTest::newRow("profile, coloured") << AppTab::Profile << true << profileImages << profileImages
                                       << QStringList {rgb(255, 160, 74), rgb(242, 101, 0)};
    QTest::newRow("profile, grey") << AppTab::Profile << false << profileImages << profileImages
                                   << QStringList {greyWash, greyMark};

    // An empty mask means no glass shape, so the handle is the only thing drawn.
    QTest::newRow("notice, coloured")
        << AppTab::Notice << true << QStringList {} << QStringList {"mac-handle"}
        << QStringList {rgb(78, 84, 92)};
    QTest::newRow("notice, grey") << AppTab::Notice << false << QStringList {}
                                  << QStringList {"mac-handle"} << QStringList {rgb(176, 182, 190)};
}

void TestSidebarGlyph::eachPageHasItsLayers()
{
    QFETCH(AppTab, tab);
    QFETCH(bool, colored);
    QFETCH(QStringList, mask);
    QFETCH(QStringList, images);
    QFETCH(QStringList, tints);

    const PageDescriptor &page = pageOf(tab);
    QCOMPARE(MacSidebarGlyph::glassMask(page), mask);
    QStringList shownImages;
    QStringList shownTints;
    // Names and tints are collected in layer order, so a swapped pair of layers fails even when
    // the set of images is right.
    for (const MacSidebarGlyph::Layer &layer : MacSidebarGlyph::layers(page, colored)) {
        shownImages << layer.assetName;
        shownTints << tintName(layer);
    }
    QCOMPARE(shownImages, images);
    QCOMPARE(shownTints, tints);
}

// A missing image would silently leave a hole in its glyph.
void TestSidebarGlyph::everyImageIsBundled()
{
    for (AppTab tab : allAppTabs()) {
        const PageDescriptor &page = pageOf(tab);
        QStringList names = MacSidebarGlyph::glassMask(page);
        // Both states are needed, because the film studies use different images when coloured and
        // when grey.
        for (bool colored : {true, false})
            for (const MacSidebarGlyph::Layer &layer : MacSidebarGlyph::layers(page, colored))
                names << layer.assetName;
        // The first image that cannot be loaded ends the test, and the message gives its name.
        for (const QString &name : names)
            QVERIFY2(!LiquidGlassAssetIcon::fittedAsset(name, 40, 1).isNull(), qPrintable(name));
    }
}

// The tint is one that only the coloured glyph has. Finance therefore looks for its detail's
// colour, as its white mark is the same in both states. Film studies have no tint to look for, and
// the notice is a grey even when coloured: 78, 84, 92 spreads over only 14.
void TestSidebarGlyph::colouredOnlyWhenSelectedOrHovered_data()
{
    QTest::addColumn<AppTab>("tab");
    QTest::addColumn<QColor>("markTint");
    QTest::newRow("home") << AppTab::Home << QColor(255, 59, 46);
    QTest::newRow("tasks") << AppTab::Tasks << QColor(0, 179, 106);
    QTest::newRow("projects") << AppTab::Projects << QColor(26, 127, 255);
    QTest::newRow("finance") << AppTab::Finance << QColor(0, 151, 165);
    QTest::newRow("profile") << AppTab::Profile << QColor(242, 101, 0);
}

// The button paints the page's colours while selected or hovered and greys otherwise.
void TestSidebarGlyph::colouredOnlyWhenSelectedOrHovered()
{
    QFETCH(AppTab, tab);
    QFETCH(QColor, markTint);

    MacSidebarTabButton button(pageOf(tab));
    const QImage idle = buttonImage(button);
    // The grey tints spread over at most 14 levels, while the marks looked for here spread over
    // 165 (finance) to 242 (profile). The limits of 30 and 100 lie well between the two.
    QVERIFY2(mostColourful(idle) < 30, "an idle glyph is grey");
    QVERIFY(!hasPixelNear(idle, markTint));

    button.setSelected(true);
    const QImage selected = buttonImage(button);
    QVERIFY(mostColourful(selected) > 100);
    QVERIFY(hasPixelNear(selected, markTint));

    button.setSelected(false);
    // The picture must match exactly, so any trace of colour or chrome left behind by the
    // selection fails.
    QCOMPARE(buttonImage(button), idle);
    button.setHovered(true);
    QVERIFY(hasPixelNear(buttonImage(button), markTint));
    button.setHovered(false);
    QCOMPARE(buttonImage(button), idle);
}

// Assistive technology reads the button with the selected trait while its page is open.
void TestSidebarGlyph::readsAsSelectedWhileItsPageIsOpen()
{
    MacSidebarTabButton button(pageOf(AppTab::Tasks));
    // Qt's accessibility cache owns the interface, so it is not deleted here. Each call of state()
    // reads the button anew, which is why one interface serves for the whole test.
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&button);
    QVERIFY(read);
    QCOMPARE(read->role(), QAccessible::Button);
    QVERIFY(read->state().selectable);
    QVERIFY(!read->state().selected);
    button.setSelected(true);
    QVERIFY(read->state().selected);
    button.setSelected(false);
    QVERIFY(!read->state().selected);
}

// Outside the glyph's shape lies its shadow: faint, dark and mostly below.
void TestSidebarGlyph::theGroupCastsOneShadow()
{
    const PageDescriptor &page = pageOf(AppTab::Home);
    const QImage glyph
        = MacSidebarGlyph::render(page, true, 40, 1).convertToFormat(QImage::Format_ARGB32);
    // The union of the mask images is the glyph's outline. Any pixel it touches, however faintly,
    // counts as inside and is skipped below.
    QImage shape(40, 40, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The painter's scope ends before the pixels are read, so the drawing on the image is
        // finished by then.
        QPainter p(&shape);
        for (const QString &name : MacSidebarGlyph::glassMask(page))
            p.drawImage(0, 0, LiquidGlassAssetIcon::fittedAsset(name, 40, 1));
    }
    int above = 0;
    int below = 0;
    const int middle = 20;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            if (qAlpha(shape.pixel(x, y)) > 0)
                continue;
            const QColor c = glyph.pixelColor(x, y);
            if (c.alpha() == 0)
                continue;
            // The limit is 0.12 * 255 + 1 = 31.6, so alpha 31 passes. If two layers each cast a
            // shadow of that strength, the overlap would come to about 57 and fail.
            QVERIFY(c.alpha() <= 0.12 * 255 + 1);
            QVERIFY(c.red() < 40 && c.green() < 40 && c.blue() < 40);
            (y < middle ? above : below) += c.alpha();
        }
    // Alpha is summed for rows 0 to 19 and for rows 20 to 39. This first check tells a missing
    // shadow apart from one that falls the wrong way.
    QVERIFY(below > 0);
    QVERIFY2(below > above, "the shadow falls downwards");
}

// The notice's handle mark is drawn alone at 24 points: no glass, no shadow around it.
void TestSidebarGlyph::theNoticeMarkStandsAlone()
{
    const QImage glyph = MacSidebarGlyph::render(pageOf(AppTab::Notice), true, 40, 1)
                             .convertToFormat(QImage::Format_ARGB32);
    // Without this an entirely empty picture would pass the check of the margin.
    bool inside = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // A mark of 24 centred in 40 leaves (40 - 24) / 2 = 8 on each side, so it covers 8 to
            // 31 in both directions.
            const bool inMark = x >= 8 && x < 32 && y >= 8 && y < 32;
            if (!inMark)
                QCOMPARE(qAlpha(glyph.pixel(x, y)), 0);
            else if (qAlpha(glyph.pixel(x, y)) > 0)
                inside = true;
        }
    QVERIFY(inside);
    QVERIFY(hasPixelNear(glyph, QColor(78, 84, 92)));
    QVERIFY(hasPixelNear(MacSidebarGlyph::render(pageOf(AppTab::Notice), false, 40, 1),
                         QColor(176, 182, 190)));
}

// With motion allowed the colours come and go over a short ease-out, not at once.
void TestSidebarGlyph::hoverFadesInAndOut()
{
    Motion::overrideReduceMotion(false);
    MacSidebarTabButton button(pageOf(AppTab::Home));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    const QImage idle = buttonImage(button);
    button.setHovered(true);
    // Grabbed before the event loop has run again, so the full colour here would mean that the
    // change was not animated.
    QVERIFY(!hasPixelNear(buttonImage(button), QColor(255, 59, 46)));
    QTRY_VERIFY_WITH_TIMEOUT(hasPixelNear(buttonImage(button), QColor(255, 59, 46)), 1000);
    button.setHovered(false);
    QVERIFY(buttonImage(button) != idle);
    // The fade must end on exactly the idle picture, not just near it.
    QTRY_COMPARE_WITH_TIMEOUT(buttonImage(button), idle, 1000);
}

// With motion on, the page chosen in the sidebar takes its chrome and colours along the
// sidebar's spring (0.28 s) while the page left gives them up along the same curve; set
// half-way, both stand between the two looks.
void TestSidebarGlyph::selectionComesInAlongTheSidebarSpring()
{
    Motion::overrideReduceMotion(false);
    MacSidebar sidebar(ShellPages::registry());
    sidebar.setAllowedTabs(allAppTabs());
    sidebar.setSelection(AppTab::Home);
    sidebar.resize(96, 640);
    sidebar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
    MacSidebarTabButton *home = sidebar.button(AppTab::Home);
    MacSidebarTabButton *tasks = sidebar.button(AppTab::Tasks);
    // Home has to finish its own selection first; otherwise its way out would start from a part
    // amount.
    QTRY_COMPARE(home->selectedAmount(), 1.0);
    const QImage idleTasks = buttonImage(*tasks);

    sidebar.setSelection(AppTab::Tasks);
    // The selected flag switches at once; only selectedAmount, which drives the look, follows the
    // animation.
    QVERIFY(tasks->isSelected() && !home->isSelected());
    QVariantAnimation *coming = tasks->selectionAnimator()->animation();
    QVariantAnimation *going = home->selectionAnimator()->animation();
    QCOMPARE(coming->state(), QAbstractAnimation::Running);
    QCOMPARE(going->state(), QAbstractAnimation::Running);
    QCOMPARE(coming->duration(), Motion::sidebarSpring().durationMs);
    // Paused, the animations no longer move with real time, so a slow machine cannot change the
    // values read below. Setting the time still updates them: half of 280 ms is 140 ms.
    coming->pause();
    going->pause();
    coming->setCurrentTime(coming->duration() / 2);
    going->setCurrentTime(going->duration() / 2);
    // The ranges are wide because a spring is not at 0.5 after half its time. They mirror each
    // other: 0.2 to 0.99 for the page coming in is 0.01 to 0.8 for the page going out.
    QVERIFY2(tasks->selectedAmount() > 0.2 && tasks->selectedAmount() < 0.99,
             qPrintable(QString::number(tasks->selectedAmount())));
    QVERIFY(home->selectedAmount() > 0.01 && home->selectedAmount() < 0.8);
    const QImage halfway = buttonImage(*tasks);
    QVERIFY(halfway != idleTasks);
    coming->resume();
    going->resume();
    QTRY_COMPARE(tasks->selectedAmount(), 1.0);
    QTRY_COMPARE(home->selectedAmount(), 0.0);
    // Together with the comparison against the idle picture, this shows that the half-way look
    // differs from both ends.
    QVERIFY(buttonImage(*tasks) != halfway);
}

// Under reduced motion the selection moves at once.
void TestSidebarGlyph::selectionUnderReducedMotionIsAtOnce()
{
    MacSidebar sidebar(ShellPages::registry());
    sidebar.setAllowedTabs(allAppTabs());
    sidebar.setSelection(AppTab::Home);
    sidebar.resize(96, 640);
    sidebar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
    sidebar.setSelection(AppTab::Tasks);
    // Read without waiting, so an amount that arrives only through the event loop would fail.
    QCOMPARE(sidebar.button(AppTab::Tasks)->selectedAmount(), 1.0);
    QCOMPARE(sidebar.button(AppTab::Home)->selectedAmount(), 0.0);
    QCOMPARE(sidebar.button(AppTab::Tasks)->selectionAnimator()->animation()->state(),
             QAbstractAnimation::Stopped);
}

// With KELVRA_SCREENSHOT_DIR set, saves the sidebar with every page, home selected and the
// projects button hovered, then with other pages selected, for a person to look at.
void TestSidebarGlyph::screenshots()
{
    const QString dir = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR");
    // An unset variable and an empty one both skip the test, so ordinary runs write no files.
    if (dir.isEmpty())
        QSKIP("screenshots only when KELVRA_SCREENSHOT_DIR is set");
    MacSidebar sidebar(ShellPages::registry());
    sidebar.setShowsFinance(true);
    sidebar.setAllowedTabs(allAppTabs());
    sidebar.setShowsNoticeDot(true);
    sidebar.setSelection(AppTab::Home);
    sidebar.resize(96, 640);
    sidebar.button(AppTab::Projects)->setHovered(true);
    // At three pixels to a point the 96 by 640 sidebar becomes a picture of 288 by 1920. The ratio
    // must be set before rendering, or the sidebar would fill only a corner of it.
    QImage shot(sidebar.size() * 3, QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(3);
    shot.fill(QColor(244, 245, 247));
    // Only the children are drawn, without the window's background, so the fill above supplies the
    // backdrop.
    sidebar.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(shot.save(dir + QStringLiteral("/sidebar.png")));

    // Reduced motion is on, so each selection can be drawn without waiting. The picture is filled
    // again on each pass, or the previous selection would show through.
    for (AppTab selected : {AppTab::Tasks, AppTab::Finance, AppTab::FilmStudies}) {
        sidebar.setSelection(selected);
        sidebar.button(AppTab::Projects)->setHovered(false);
        shot.fill(QColor(244, 245, 247));
        sidebar.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        QVERIFY(shot.save(dir + QStringLiteral("/sidebar-") + pageOf(selected).id
                          + QStringLiteral(".png")));
    }
}

// The class is declared in a source file, so its generated moc code is included here, after the
// declaration.
QTEST_MAIN(TestSidebarGlyph)
#include "tst_SidebarGlyph.moc"
