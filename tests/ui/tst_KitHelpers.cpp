/*
 * Checks the kit's small widget helpers by drawing them into images and reading back pixels,
 * geometry, signals and accessible state. initTestCase runs first: it reduces motion and writes
 * two SVG assets into a temporary folder, which the icon tests then load by name. The tests of
 * OpacityFade turn motion back on for their own run and restore the setting through a scope guard,
 * since it is shared by the whole process. Table-driven tests take their rows from the slot of the
 * same name ending in _data; the others build their widgets on the spot.
 */
#include "DetailRowLabel.h"
#include "HiddenToolbar.h"
#include "KelvraFonts.h"
#include "KelvraOverlayStack.h"
#include "KitEnvironment.h"
#include "LiquidGlassAssetIcon.h"
#include "MacPageTitle.h"
#include "MacWindowMoveFill.h"
#include "Motion.h"
#include "OpacityFade.h"
#include "OverlayPanelSurface.h"
#include "PageWash.h"
#include "Palette.h"
#include "RecordContextMenu.h"
#include "StillFadeEffect.h"
#include "StopMark.h"
#include "TextMeasures.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtTest>

namespace {

// grab() paints the widget with its children and their graphics effects, without reading the
// screen. The image is in device pixels, so the coordinates used by the tests match widget
// coordinates at a pixel ratio of 1.
QImage render(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// A plain fill of one colour that counts how often it is painted.
class CountedFill : public QWidget
{
public:
    using QWidget::QWidget;
    // Read at paint time, so a new value shows up when the widget is painted again and not before.
    // The still fade test uses this to tell an old picture from a fresh one.
    QColor colour = Qt::red;
    // Compared before and after a step to prove that the step did, or did not, cause a repaint.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), colour);
    }
};

// A two-colour test asset: red top half, blue bottom half, transparent border of 4.
const char assetSvg[] = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                        "<rect x='4' y='4' width='32' height='16' fill='#ff0000'/>"
                        "<rect x='4' y='20' width='32' height='16' fill='#0000ff'/></svg>";

} // namespace

class tst_KitHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set for the whole run; a test that needs a running animation has to switch it back when
        // it is done.
        Motion::overrideReduceMotion(true);
        QVERIFY(m_assets.isValid());
        QFile file(m_assets.filePath(QStringLiteral("halves.svg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(assetSvg);
        // Closing flushes the buffered bytes, so a later load finds the whole file.
        file.close();
        // This asset is opaque up to its edges, unlike halves.svg with its clear border. Whatever
        // the shadow test finds outside the icon's frame is therefore not part of the artwork.
        QFile full(m_assets.filePath(QStringLiteral("full.svg")));
        QVERIFY(full.open(QIODevice::WriteOnly));
        full.write("<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                   "<rect width='40' height='40' fill='#00aa00'/></svg>");
        full.close();
        // Loading any asset registers the built-in folder first; ours is searched after it.
        LiquidGlassAssetIcon::fittedAsset(QStringLiteral("none"), 1, 1);
        // The path points into m_assets, which is a member so that the folder still exists when
        // later tests load the icons.
        QDir::addSearchPath(QStringLiteral("kelvraassets"), m_assets.path());
    }

    // The destructive and restore items each need two things, a flag that shows them and an action
    // to run, while the open item needs just its action. The titles column also fixes the order:
    // open, destructive, restore.
    void recordContextMenuItems_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("showsDestructive");
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<bool>("showsRestore");
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("all three")
            << true << true << true << true << true << QStringList {"打开", "删除", "恢复"};
        QTest::newRow("task tile")
            << true << true << true << false << false << QStringList {"打开", "删除"};
        // The flag is true but the action is missing, so the item is left out instead of being
        // listed with nothing to run.
        QTest::newRow("destructive shown without action")
            << false << true << false << false << false << QStringList {};
        QTest::newRow("destructive action not shown")
            << true << false << true << false << false << QStringList {"打开"};
        QTest::newRow("restore shown without action")
            << true << false << false << true << false << QStringList {"打开"};
        // The title 恢复 is not passed in by the test; it comes from the function itself, unlike the
        // other two.
        QTest::newRow("restore only")
            << false << false << false << true << true << QStringList {"恢复"};
        QTest::newRow("nothing") << false << false << false << false << false << QStringList {};
    }

    void recordContextMenuItems()
    {
        QFETCH(bool, open);
        QFETCH(bool, showsDestructive);
        QFETCH(bool, destructive);
        QFETCH(bool, showsRestore);
        QFETCH(bool, restore);
        QFETCH(QStringList, titles);
        QStringList ran;
        // The return type is spelled out so that the conditional expressions below have a common
        // type: nullptr turns into an empty std::function, which stands for no action. The name is
        // captured as a pointer, which is fine for string literals because they live as long as
        // the program.
        auto action = [&ran](const char *name) -> std::function<void()> {
            return [&ran, name] { ran << QString::fromLatin1(name); };
        };
        QObject owner;
        const QList<QAction *> items = RecordContextMenu::recordContextMenuItems(
            &owner, open ? action("open") : nullptr, QStringLiteral("打开"), showsDestructive,
            destructive ? action("destructive") : nullptr, QStringLiteral("删除"), showsRestore,
            restore ? action("restore") : nullptr);
        QStringList shown;
        for (QAction *item : items) {
            shown << item->text();
            // Checked in both directions: the 删除 item must be marked destructive and the others
            // must not be.
            QCOMPARE(RecordContextMenu::isDestructive(item), item->text() == "删除");
            item->trigger();
        }
        QCOMPARE(shown, titles);
        // One run for each item shown. An item whose trigger reached no callback would leave ran
        // shorter than titles.
        QCOMPARE(ran.size(), titles.size());
    }

    void recordContextMenuTitlesAreShownAsGiven()
    {
        QObject owner;
        // A title that is also a key elsewhere is not looked up.
        const QList<QAction *> items = RecordContextMenu::recordContextMenuItems(
            &owner, [] {}, QStringLiteral("进行中"), true, [] {}, QStringLiteral("离职"), false,
            nullptr);
        QCOMPARE(items.at(0)->text(), QStringLiteral("进行中"));
        QCOMPARE(items.at(1)->text(), QStringLiteral("离职"));
    }

    // The label has a fixed column width of 60 and grows in height instead: a long text wraps to
    // two lines, and the second ends in an ellipsis (U+2026) when there is more.
    void detailRowLabelKeepsItsColumn()
    {
        DetailRowLabel shortLabel(QStringLiteral("文案"));
        DetailRowLabel longLabel(
            QStringLiteral("一个很长很长的标签文字需要换行并且超过两行才会被截断显示"));
        QCOMPARE(shortLabel.sizeHint().width(), 60);
        QCOMPARE(longLabel.sizeHint().width(), 60);
        QCOMPARE(shortLabel.shownLines(), QStringList {QStringLiteral("文案")});
        const QStringList lines = longLabel.shownLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.last().endsWith(QChar(0x2026)));
        QVERIFY(longLabel.sizeHint().height() > shortLabel.sizeHint().height());
        QCOMPARE(DetailRowLabel::detailValueFont().pixelSize(), 13);
        QCOMPARE(DetailRowLabel::labelFont().pixelSize(), 12);

        // Values of two rows start at the same x whatever the label's length.
        QWidget rows;
        auto *layout = new QVBoxLayout(&rows);
        QList<QLabel *> values;
        for (DetailRowLabel *label : {new DetailRowLabel(QStringLiteral("文案")),
                                      new DetailRowLabel(QStringLiteral("拍摄地点"))}) {
            auto *row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            row->addWidget(label, 0, Qt::AlignTop);
            values << new QLabel(QStringLiteral("值"));
            row->addWidget(values.last(), 1);
            // The labels and values were made without a parent. Adding the row to a layout that
            // already belongs to a widget makes them children of rows, which then deletes them.
            layout->addLayout(row);
        }
        rows.resize(300, 120);
        // Showing the widget runs its layout. Before that both values would stand at x 0 and
        // compare equal whatever the labels did.
        rows.show();
        QCOMPARE(values.at(0)->x(), values.at(1)->x());
    }

    // Two lines in a column, the rest cut from the second: the label column and the project
    // chips break their texts this way.
    void wrappedLines_data()
    {
        // The rows count on four CJK characters filling a line of 48, so 拍摄地点 fits one line
        // exactly and the eight characters of 拍摄地点备注说明 fit two with nothing cut. An empty
        // firstLine means that the first line is not compared.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("firstLine");

        // An empty text gives one empty line, not an empty list. The test calls last() on the
        // result, which needs at least one element.
        QTest::newRow("empty") << QString() << 1 << false << QString();
        QTest::newRow("short") << QStringLiteral("文案") << 1 << false << QStringLiteral("文案");
        QTest::newRow("exact fit, one line")
            << QStringLiteral("拍摄地点") << 1 << false << QStringLiteral("拍摄地点");
        QTest::newRow("exact fit, two lines")
            << QStringLiteral("拍摄地点备注说明") << 2 << false << QStringLiteral("拍摄地点");
        QTest::newRow("long CJK") << QStringLiteral("一个很长很长的标签文字需要换行") << 2 << true
                                  << QStringLiteral("一个很长");
        // Where Latin text breaks depends on the widths of the font's letters, so no first line is
        // given; the width and prefix checks still apply.
        QTest::newRow("long Latin without spaces")
            << QStringLiteral("Averyveryverylongprojectname") << 2 << true << QString();
        QTest::newRow("Latin words") << QStringLiteral("Spring launch campaign for the new season")
                                     << 2 << true << QString();
        // Each of the three lines would fit the width by itself. The text is cut because its own
        // breaks ask for three lines and two are allowed.
        QTest::newRow("own line breaks")
            << QStringLiteral("第一行\n第二行\n第三行") << 2 << true << QStringLiteral("第一行");
    }

    void wrappedLines()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(bool, cut);
        QFETCH(QString, firstLine);
        const QFont font = KelvraFonts::system(12);
        const qreal width = 48;
        const QStringList shown = TextMeasures::wrappedLines(font, text, width, 2);
        QCOMPARE(shown.size(), lines);
        QCOMPARE(shown.last().endsWith(QChar(0x2026)), cut);
        if (!firstLine.isEmpty())
            QCOMPARE(shown.first(), firstLine);
        QString joined;
        for (const QString &line : shown) {
            QVERIFY2(TextMeasures::advance(font, line) <= width, qPrintable(line));
            QVERIFY(!line.contains(QLatin1Char('\n')));
            joined += line;
        }
        // What is shown is the text from its start, less the white space it was broken at.
        QString whole = text;
        // A break may swallow the space or newline it falls on, so white space is taken out of
        // both sides before they are compared.
        whole.remove(QRegularExpression(QStringLiteral("\\s")));
        joined.remove(QRegularExpression(QStringLiteral("\\s")));
        // chopped(1) drops the ellipsis, which is not part of the text. If the lines were 一个很长 and
        // 很长的…, the joined text without its last character would be 一个很长很长的, a prefix of the
        // original.
        if (cut)
            QVERIFY2(whole.startsWith(joined.chopped(1)), qPrintable(joined));
        else
            QCOMPARE(joined, whole);
        // A second call is answered the same.
        QCOMPARE(TextMeasures::wrappedLines(font, text, width, 2), shown);
    }

    // The stop symbol at the sizes the buttons draw it: the square on whole points, the corners
    // on half points.
    void stopMarkGeometry_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<QRectF>("square");
        QTest::addColumn<double>("radius");

        // Both squares are centred on (18, 18): 13 + 10 / 2 in this row and 11.5 + 13 / 2 in the
        // next. A side of odd length around a whole centre puts the edges on half points.
        QTest::newRow("12 points") << 12.0 << QRectF(13, 13, 10, 10) << 2.0;
        QTest::newRow("16 points") << 16.0 << QRectF(11.5, 11.5, 13, 13) << 2.5;
    }

    void stopMarkGeometry()
    {
        QFETCH(double, points);
        QFETCH(QRectF, square);
        QFETCH(double, radius);
        QCOMPARE(StopMark::square(QPointF(18, 18), points), square);
        QCOMPARE(StopMark::cornerRadius(points), radius);

        QImage image(36, 36, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        StopMark::paint(painter, QPointF(18, 18), points, Qt::red);
        painter.end();
        QCOMPARE(image.pixelColor(18, 18), QColor(Qt::red));
        // The step of one pixel outwards skips an edge pixel that is partly covered. For 16 points
        // the square runs from 11.5 to 24.5, so the pixels read are 10 on the left and 26 on the
        // right, both fully clear.
        QCOMPARE(image.pixelColor(qFloor(square.left()) - 1, 18).alpha(), 0);
        QCOMPARE(image.pixelColor(qCeil(square.right()) + 1, 18).alpha(), 0);
    }

    void overlayPanelSurfaceLook()
    {
        QWidget host;
        host.setAutoFillBackground(true);
        QPalette p = host.palette();
        // Host, content and panel have different colours, so a single pixel tells which of them
        // was drawn there.
        p.setColor(QPalette::Window, Qt::magenta);
        host.setPalette(p);
        auto *panel = new OverlayPanelSurface(&host);
        auto *content = new QWidget(panel);
        content->setAutoFillBackground(true);
        QPalette cp = content->palette();
        cp.setColor(QPalette::Window, Qt::green);
        content->setPalette(cp);
        panel->setGeometry(10, 10, 300, 200);
        // The content covers the upper half of the panel, and the lower half is left to show the
        // panel's own colour. With the panel at (10, 10), host point (160, 60) falls on the
        // content, (160, 160) below it, (12, 12) in the cut corner and (160, 209) on the last row,
        // where the rim is.
        content->setGeometry(0, 0, 300, 100);
        host.resize(320, 220);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage image = render(&host);
        // Content is cut to the rounded outline; the panel colour fills the rest.
        QCOMPARE(image.pixelColor(12, 12), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(160, 60), QColor(Qt::green));
        QCOMPARE(image.pixelColor(160, 160), Palette::panelColor());
        QCOMPARE(image.pixelColor(5, 100), QColor(Qt::magenta));
        QVERIFY(image.pixelColor(160, 209) != Palette::panelColor());
        // The rim never takes clicks.
        QCOMPARE(host.childAt(160, 209), panel);
        // Asked of the content and not of the panel: a widget placed inside the panel has to learn
        // that it stands on a light surface.
        QCOMPARE(KitEnvironment::chipSurface(content), ChipSurface::Light);
    }

    // The stack must add nothing around or behind its content: no margin, so the content's
    // rectangle is the whole 200 by 80, and no filled background.
    void overlayStackShowsItsContentAsItIs()
    {
        auto *button = new QWidget;
        KelvraOverlayStack stack(button);
        stack.resize(200, 80);
        stack.show();
        QCOMPARE(button->geometry(), stack.rect());
        QCOMPARE(stack.content(), button);
        QVERIFY(!stack.autoFillBackground());
    }

    void hiddenToolbarHidesTheWindowsBars()
    {
        QMainWindow window;
        auto *bar = window.addToolBar(QStringLiteral("bar"));
        auto *page = new QWidget;
        // Called while the page has no window yet, so the bar can't be found at this moment. The
        // helper has to act once the page is inside the main window.
        HiddenToolbar::hiddenToolbar(page);
        window.setCentralWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // For a child widget isHidden() is true when it was hidden itself, not merely because its
        // window is not on screen.
        QVERIFY(bar->isHidden());

        // A page outside a main window is left alone.
        QWidget plain;
        // There is nothing to compare here; the test passes by getting through the call and the
        // show.
        HiddenToolbar::hiddenToolbar(&plain);
        plain.show();
    }

    void pageTitleBand()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Without margins the band starts at the window's (0, 0), so the points pressed below mean
        // the same place in the window, the title and the move fill.
        layout->setContentsMargins(0, 0, 0, 0);
        auto *title = new MacPageTitle(QStringLiteral("任务"));
        layout->addWidget(title);
        layout->addStretch();
        window.resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(title->title(), QStringLiteral("任务"));
        QCOMPARE(title->width(), 600);
        // The band is 22 of padding, one line of the title font and 28 of padding. The search for
        // ink further down uses the same two numbers.
        QCOMPARE(title->height(), 22 + QFontMetrics(MacPageTitle::titleFont()).height() + 28);
        QCOMPARE(MacPageTitle::titleFont().pixelSize(), 13);
        QCOMPARE(MacPageTitle::titleColor(), Palette::withOpacity(Palette::inkColor(), 0.48));
        QCOMPARE(title->moveFill()->geometry(), title->rect());

        // A press anywhere on the band, padding included, asks to move the window.
        QSignalSpy moves(title->moveFill(), &MacWindowMoveFill::windowMoveRequested);
        for (const QPoint point :
             {QPoint(300, 2), QPoint(5, title->height() - 2), QPoint(300, title->height() / 2)}) {
            // childAt() has to find the move fill even at the middle point, where the title's text
            // is drawn; otherwise a press on the text would not move the window.
            QCOMPARE(window.childAt(point), title->moveFill());
            QTest::mousePress(title->moveFill(), Qt::LeftButton, {}, point);
            QTest::mouseRelease(title->moveFill(), Qt::LeftButton, {}, point);
        }
        QCOMPARE(moves.count(), 3);
        // The count stays at 3 because a press with another button is not a request to move.
        QTest::mousePress(title->moveFill(), Qt::RightButton, {}, QPoint(300, 2));
        QCOMPARE(moves.count(), 3);

        // The drag area and a page's wash are nothing to read.
        QAccessibleInterface *fill = QAccessible::queryAccessibleInterface(title->moveFill());
        QVERIFY(fill && fill->state().invisible);
        PageWash wash(PageWashKind::Home);
        QAccessibleInterface *washRead = QAccessible::queryAccessibleInterface(&wash);
        QVERIFY(washRead && washRead->state().invisible);

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(title);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Heading);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("任务"));

        // The title's ink shows in the middle of the band, nothing else is drawn.
        QImage image(title->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren without the window background flag leaves the image transparent where no
        // child paints, so alpha above 0 means ink.
        title->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        bool inked = false;
        // The exact shape of the glyphs depends on the font, so one inked pixel in the 40 middle
        // columns is enough. The window is 600 wide, which puts a centred title around x 300.
        for (int x = 280; x < 320 && !inked; ++x)
            for (int y = 22; y < title->height() - 28 && !inked; ++y)
                inked = image.pixelColor(x, y).alpha() > 0;
        QVERIFY(inked);
        // Row 10 lies inside the top padding of 22, where no text may reach.
        for (int x = 0; x < 600; x += 7)
            QCOMPARE(image.pixelColor(x, 10).alpha(), 0);
    }

    void glassIconTones()
    {
        const double side = 40;
        // With a side of 40 and a scale of 1 the image has the asset's own size, so SVG
        // coordinates are pixel coordinates: y 8 lies in the red half (4 to 20) and y 32 in the
        // blue one (20 to 36).
        const QImage solid
            = LiquidGlassAssetIcon::render("halves", side, LiquidGlassIconTone::Solid, 1);
        const QImage muted
            = LiquidGlassAssetIcon::render("halves", side, LiquidGlassIconTone::Muted, 1);
        const QImage gradient
            = LiquidGlassAssetIcon::render("halves", side, LiquidGlassIconTone::Gradient, 1);
        QCOMPARE(solid.size(), QSize(40, 40));

        // Solid keeps the asset's own colours.
        const QColor solidTop = solid.pixelColor(20, 8);
        const QColor solidBottom = solid.pixelColor(20, 32);
        QCOMPARE(solidTop, QColor(Qt::red));
        QCOMPARE(solidBottom, QColor(Qt::blue));

        // Muted is grey and strongly lit at the top.
        for (const QPoint point : {QPoint(20, 8), QPoint(20, 32)}) {
            const QColor c = muted.pixelColor(point);
            // Equal channels mean grey; a difference of 1 is allowed for rounding.
            QVERIFY(qAbs(c.red() - c.green()) <= 1 && qAbs(c.green() - c.blue()) <= 1);
        }
        QVERIFY(muted.pixelColor(20, 8).lightness() > 200);

        // Gradient keeps its hue under a highlight that fades out downwards.
        const QColor gradientTop = gradient.pixelColor(20, 5);
        // Pure red has no green, so green above 150 can come just from the light laid over it. Red
        // is already at 255 and stays there.
        QVERIFY(gradientTop.red() == 255 && gradientTop.green() > 150);
        const QColor gradientBottom = gradient.pixelColor(20, 35);
        QVERIFY(gradientBottom.blue() == 255 && gradientBottom.red() < 60);

        // Outside the icon's opaque parts only the soft shadow shows below.
        QCOMPARE(solid.pixelColor(20, 1).alpha(), 0);
        QVERIFY(solid.pixelColor(20, 38).alpha() > 0);
        QVERIFY(solid.pixelColor(20, 38).alpha() < 40);

        // A missing asset draws nothing.
        QVERIFY(
            LiquidGlassAssetIcon::render("missing", side, LiquidGlassIconTone::Solid, 1).isNull());
        LiquidGlassAssetIcon icon(QStringLiteral("halves"), 36, LiquidGlassIconTone::Muted);
        QCOMPARE(icon.size(), QSize(36, 36));
    }

    void glassIconShadowFallsPastItsFrame()
    {
        QWidget host;
        host.setAutoFillBackground(true);
        QPalette p = host.palette();
        p.setColor(QPalette::Window, Qt::white);
        host.setPalette(p);
        auto *icon = new LiquidGlassAssetIcon(QStringLiteral("full"), 36,
                                              LiquidGlassIconTone::Solid, &host);
        // The frame covers 20 to 56 in both directions. The pixels read in column 38 are thus
        // inside it (38), just below (57), just above (17) and far below (75), where the shadow
        // must have ended.
        icon->move(20, 20);
        host.resize(80, 80);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage image = render(&host);
        QCOMPARE(image.pixelColor(38, 38), QColor(0, 0xaa, 0));
        // Below the icon's frame the shadow shows; above it, barely anything.
        const QColor below = image.pixelColor(38, 57);
        QVERIFY(below.lightness() < 250);
        QVERIFY(image.pixelColor(38, 17).lightness() > below.lightness());
        QCOMPARE(image.pixelColor(38, 75), QColor(Qt::white));
        // The shadow follows the icon and goes with it.
        icon->hide();
        QCOMPARE(render(&host).pixelColor(38, 57), QColor(Qt::white));
    }

    // A fade with a rise draws its widget lower as it comes in, set half-way whatever the pace;
    // a widget hidden through a fade before its window shows stays hidden when the window does.
    void aRisingFadeComesUpIntoPlace()
    {
        Motion::overrideReduceMotion(false);
        // A failing check returns from the test at once, so the setting is restored by a guard and
        // not by a last statement.
        const auto reset = qScopeGuard([] { Motion::overrideReduceMotion(true); });
        QWidget window;
        window.resize(200, 200);
        auto *row = new QLabel(QStringLiteral("row"), &window);
        row->setGeometry(20, 40, 120, 40);
        auto *never = new QLabel(QStringLiteral("never"), &window);
        // Showing a window also shows its children, except those hidden explicitly. The fade must
        // leave that mark even though the label is not on screen yet.
        OpacityFade::setShown(never, false, std::nullopt);
        row->hide();
        // Declared after the window, so the fade is destroyed before the row it works on.
        OpacityFade fade(row, 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!never->isVisible());

        fade.fadeTo(true, {200, QEasingCurve(QEasingCurve::Linear)});
        QVERIFY(row->isVisible() && row->graphicsEffect());
        QCOMPARE(fade.offset(), 10.0);
        // Paused so that real time can't move the animation between the checks. At 100 of 200 ms a
        // linear curve gives opacity 0.5, and the rise left is 10 * (1 - 0.5) = 5.
        fade.run()->pause();
        fade.run()->setCurrentTime(100);
        QCOMPARE(fade.opacity(), 0.5);
        QCOMPARE(fade.offset(), 5.0);
        // The rise is a matter of drawing: the widget's real geometry must not change, or a layout
        // and mouse hits would follow the animation.
        QCOMPARE(row->geometry(), QRect(20, 40, 120, 40));
        fade.run()->resume();
        QTRY_VERIFY(!fade.isRunning());
        QCOMPARE(fade.offset(), 0.0);
        // The effect is taken off at the end, so a widget at rest is painted directly again.
        QVERIFY(!row->graphicsEffect());
    }

    // A widget that goes leaves a picture of itself where it stood, under its siblings and
    // taking no clicks, which fades out and is gone at the end.
    void aWidgetThatGoesLeavesAFadingPicture()
    {
        Motion::overrideReduceMotion(false);
        const auto reset = qScopeGuard([] { Motion::overrideReduceMotion(true); });
        QWidget window;
        window.resize(200, 200);
        auto *row = new QLabel(QStringLiteral("row"), &window);
        row->setGeometry(20, 40, 120, 40);
        auto *other = new QLabel(QStringLiteral("other"), &window);
        // Placed exactly over the row, so the stacking order of the picture matters.
        other->setGeometry(20, 40, 120, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A QPointer turns null when its object is deleted, which is how the end of the picture is
        // noticed below. The picture has to be taken before the row is hidden.
        QPointer<QWidget> picture
            = OpacityFade::fadeOutPicture(row, {200, QEasingCurve(QEasingCurve::Linear)});
        QVERIFY(picture);
        row->hide();
        QCOMPARE(picture->geometry(), QRect(20, 40, 120, 40));
        QVERIFY(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
        // children() follows the stacking order for widgets raised or lowered, so index 0 is
        // beneath both labels.
        QCOMPARE(window.children().indexOf(picture), 0);
        QTRY_VERIFY(!picture);
        // The row is hidden by now, so there is nothing to fade and no picture is returned.
        QVERIFY(!OpacityFade::fadeOutPicture(row, {200, QEasingCurve(QEasingCurve::Linear)}));
    }

    // A still fade paints its widget once and draws that picture at each opacity and place; a
    // change of the widget shows when a new picture is taken: at a new size, or when asked.
    void aStillFadeDrawsOnePicture()
    {
        QWidget window;
        window.resize(100, 60);
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(Qt::white));
        auto *fill = new CountedFill(&window);
        fill->setGeometry(10, 10, 40, 20);
        auto *effect = new StillFadeEffect(fill);
        fill->setGraphicsEffect(effect);
        QCOMPARE(render(&window).pixelColor(20, 20), QColor(Qt::red));
        // The baseline for the later counts. Changing the opacity, calling update() and moving the
        // widget must all leave the count at this value.
        const int first = fill->paints;
        QVERIFY(first > 0 && effect->holdsPicture());

        effect->setOpacity(0.5);
        const QColor half = render(&window).pixelColor(20, 20);
        // Half of red over white has a green of about 127; the range leaves room for rounding.
        QVERIFY2(half.red() == 255 && half.green() > 100 && half.green() < 155,
                 qPrintable(half.name()));
        fill->colour = Qt::blue;
        fill->update();
        effect->setOpacity(1);
        QCOMPARE(render(&window).pixelColor(20, 20), QColor(Qt::red));
        // The picture goes with the widget.
        fill->move(50, 30);
        // Window point (60, 40) is the fill's own (10, 10) after the move, the same spot that was
        // at (20, 20) before it.
        QImage moved = render(&window);
        QCOMPARE(moved.pixelColor(60, 40), QColor(Qt::red));
        QCOMPARE(moved.pixelColor(20, 20), QColor(Qt::white));
        QCOMPARE(fill->paints, first);

        // The new size makes the held picture unusable, so the widget is painted again and the
        // blue set earlier appears at last.
        fill->resize(30, 20);
        QCOMPARE(render(&window).pixelColor(60, 40), QColor(Qt::blue));
        QVERIFY(fill->paints > first);
        fill->colour = Qt::green;
        // The size is unchanged this time, so without this call the picture would stay blue.
        effect->retake();
        QCOMPARE(render(&window).pixelColor(60, 40), QColor(Qt::green));
        effect->setOpacity(0);
        QCOMPARE(render(&window).pixelColor(60, 40), QColor(Qt::white));
        // Without the effect the widget paints itself again.
        const int before = fill->paints;
        // Replacing an effect deletes the old one, so the effect pointer must not be used from
        // here on.
        fill->setGraphicsEffect(nullptr);
        fill->colour = Qt::black;
        QCOMPARE(render(&window).pixelColor(60, 40), QColor(Qt::black));
        QVERIFY(fill->paints > before);
    }

private:
    QTemporaryDir m_assets;
};

// Q_OBJECT stands in a .cpp here, so the generated moc code has to be included at the end of the
// same file, or the class would lack its meta-object when linking.
QTEST_MAIN(tst_KitHelpers)
#include "tst_KitHelpers.moc"
