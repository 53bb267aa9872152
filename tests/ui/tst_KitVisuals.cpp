#include "BillingTypeCapsule.h"
#include "BlockingBusyCover.h"
#include "CapsuleSurface.h"
#include "HoverCardSurface.h"
#include "KelvraFonts.h"
#include "Motion.h"
#include "PageWash.h"
#include "Palette.h"
#include "ProfilePaneHairline.h"
#include "ShadowCaster.h"
#include "SoftTimeCapsule.h"
#include "StageProgressView.h"
#include "TaskStatusCapsule.h"
#include "TextMeasures.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

QImage render(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// What `paint` draws into a transparent image of `size`.
template<typename Paint> QImage painted(const QSize &size, Paint paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

} // namespace

class tst_KitVisuals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Motion::overrideReduceMotion(true); }

    // A shadowed button hidden before its window is first shown leaves no cast behind: the cast
    // follows it, as it does once the window is up.
    void aCastFollowsItsTargetHiddenBeforeTheWindowShows()
    {
        QWidget window;
        window.resize(200, 120);
        auto *target = new QWidget(&window);
        target->setFixedSize(36, 36);
        auto *caster = new ShadowCaster(target, ShadowCaster::Shape::Circle);
        caster->setShadow(QColor::fromRgbF(0, 0, 0, 0.045f), 5, {0, 2});
        QVERIFY(caster->castWidget());
        target->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!target->isVisible());
        QVERIFY(!caster->castWidget()->isVisible());
        // Shown again while the window is off screen, the cast comes with it.
        window.hide();
        target->show();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(caster->castWidget()->isVisible());
    }

    void pageWashIsTheSameForEveryKind()
    {
        PageWash home(PageWashKind::Home);
        PageWash profile(PageWashKind::Profile);
        home.resize(700, 500);
        profile.resize(700, 500);
        QCOMPARE(render(&home), render(&profile));
    }

    void pageWashRepaintsAPartAsTheWholeDrawsIt()
    {
        // A repaint of part of the wash copies that part of the kept drawing: the pixels are
        // those of the whole wash drawn at once (its first paint, not kept), wherever the part
        // lies, and a wash of another size is drawn anew rather than taken from the kept one.
        PageWash wash(PageWashKind::Home);
        wash.resize(900, 600);
        const QImage whole = render(&wash);
        for (const QRect &part :
             {QRect(0, 0, 120, 80), QRect(433, 257, 211, 97), QRect(780, 520, 120, 80)}) {
            const QImage drawn = wash.grab(part).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(drawn, whole.copy(part));
        }
        PageWash other(PageWashKind::Home);
        other.resize(600, 400);
        const QImage smaller = render(&other);
        // Both are centred on the same wash: the smaller one is the larger one's middle.
        QCOMPARE(smaller, whole.copy(QRect(150, 100, 600, 400)));
        QCOMPARE(render(&wash), whole);
        // On a dense screen the kept drawing has the screen's pixels; one too large to keep is
        // drawn each time, alike.
        // A size is kept from its second paint on: the frames of a window being resized are
        // drawn where exposed, not kept.
        QVERIFY(PageWash::drawnAt(QSize(300, 200), 2.0).isNull());
        const QImage dense = PageWash::drawnAt(QSize(300, 200), 2.0);
        QCOMPARE(dense.size(), QSize(600, 400));
        QCOMPARE(dense.devicePixelRatio(), 2.0);
        QVERIFY(PageWash::drawnAt(QSize(2100, 2100), 1.0).isNull());
        PageWash large(PageWashKind::Home);
        large.resize(2100, 2100);
        const QImage largeWhole = render(&large);
        const QRect part(1000, 1000, 150, 90);
        QCOMPARE(large.grab(part).toImage().convertToFormat(QImage::Format_ARGB32),
                 largeWhole.copy(part));
    }

    void pageWashStaysInsideItsWindow()
    {
        QWidget window;
        window.resize(400, 300);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::magenta);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        auto *wash = new PageWash(PageWashKind::Tasks, &window);
        wash->setGeometry(50, 40, 300, 200);
        const QImage image = render(&window);
        // Outside the wash the window keeps its own colour; inside, no pixel is transparent.
        QCOMPARE(image.pixelColor(10, 10), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(390, 290), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(49, 100), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(351, 100), QColor(Qt::magenta));
        for (int x = 50; x < 350; x += 25)
            QCOMPARE(image.pixelColor(x, 139).alpha(), 255);
        QVERIFY(wash->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void highlightedHoverCardDiffersOnlyByTheWash()
    {
        QWidget host;
        host.resize(300, 200);
        host.setAutoFillBackground(true);
        auto *plain = new HoverCardSurface(28, false, &host);
        plain->setGeometry(20, 20, 200, 120);
        host.show();
        const QImage before = render(&host);
        plain->setHighlighted(true);
        const QImage after = render(&host);
        QCOMPARE(plain->size(), QSize(200, 120));
        QCOMPARE(plain->washOpacity(), 0.08);
        // Shadow and outside untouched; the centre darker by the wash.
        QCOMPARE(after.pixelColor(110, 150), before.pixelColor(110, 150));
        QCOMPARE(after.pixelColor(5, 5), before.pixelColor(5, 5));
        QVERIFY(after.pixelColor(120, 80).lightness() < before.pixelColor(120, 80).lightness());
        QVERIFY(plain->shadowCaster()->hasShadow());
    }

    void hoverCardContentIsClippedToItsOutline()
    {
        QWidget host;
        host.resize(300, 200);
        QPalette palette;
        palette.setColor(QPalette::Window, Qt::white);
        host.setPalette(palette);
        host.setAutoFillBackground(true);
        auto *card = new HoverCardSurface(28, false, &host);
        card->setGeometry(20, 20, 200, 120);
        auto *content = new QWidget(card);
        content->setAutoFillBackground(true);
        QPalette red;
        red.setColor(QPalette::Window, Qt::red);
        content->setPalette(red);
        content->setGeometry(card->rect());
        host.show();
        const QImage image = render(&host);
        // The very corner lies outside the rounded outline: no red there.
        QVERIFY(image.pixelColor(21, 21).red() < 250 || image.pixelColor(21, 21).green() > 100);
        QCOMPARE(image.pixelColor(120, 80), QColor(Qt::red));
    }

    void capsuleHairlineDoesNotTakeClicks()
    {
        QWidget host;
        host.resize(200, 80);
        auto *capsule = new CapsuleSurface(&host);
        capsule->setGeometry(20, 20, 120, 32);
        auto *button = new QPushButton(capsule);
        button->setGeometry(capsule->rect());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(capsule->overlayLayer(), Qt::LeftButton, {}, QPoint(60, 0));
        QCOMPARE(capsule->childAt(60, 0), button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(60, 0));
        QCOMPARE(clicked.count(), 1);
    }

    void busyCoverTakesClicksOnlyWhileShown()
    {
        QWidget page;
        page.resize(300, 200);
        auto *button = new QPushButton(QStringLiteral("保存"), &page);
        button->setGeometry(0, 0, 300, 200);
        auto *cover = new BlockingBusyCover(QStringLiteral("正在保存"), &page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(page.childAt(150, 100), button);
        cover->setCoverVisible(true);
        QCOMPARE(cover->geometry(), page.rect());
        QCOMPARE(page.childAt(2, 2), cover);
        QCOMPARE(cover->accessibleName(), QStringLiteral("正在保存"));
        page.resize(500, 400);
        QCOMPARE(cover->geometry(), page.rect());
        cover->setCoverVisible(false);
        QCOMPARE(page.childAt(150, 100), button);
        QVERIFY(cover->accessibleName().isEmpty());
    }

    void chipHeightRule_data()
    {
        QTest::addColumn<QVariant>("height");
        QTest::newRow("fixed 24") << QVariant(24.0);
        QTest::newRow("fixed 30") << QVariant(30.0);
        QTest::newRow("padded") << QVariant();
    }

    void chipHeightRule()
    {
        QFETCH(QVariant, height);
        std::optional<double> h;
        if (height.isValid())
            h = height.toDouble();
        TaskStatusCapsule chip(QStringLiteral("进行中"), Palette::statusGreen(), true, h);
        if (h) {
            QCOMPARE(chip.sizeHint().height(), qRound(*h));
        } else {
            TaskStatusCapsule bare(QStringLiteral("进行中"), Palette::statusGreen(), true, 0.0);
            // Content height (the 0-height chip's text line) plus 7 above and below.
            QVERIFY(chip.sizeHint().height() >= 11 + 14);
        }
    }

    // A card's header and bottom row give a chip only the room its neighbours leave: a chip
    // narrower than its text shows the text cut with an ellipsis, never cut through a character
    // (the billing chip's centred text lost both its ends).
    void aSqueezedChipEndsItsTextWithAnEllipsis()
    {
        const QString text = QStringLiteral("Not first, bill later");
        const QSize size(60, 20);
        const QRectF rect(QPointF(), size);
        const QString elided = TextMeasures::elidedRight(KelvraFonts::system(11, QFont::Bold), text,
                                                         rect.width() + 0.5);
        QVERIFY(elided != text);
        const auto billing = [&rect](const QString &shown) {
            return [&rect, shown](QPainter &p) {
                BillingTypeCapsule::paintTextOf(p, rect, shown, ChipSurface::Light);
            };
        };
        QCOMPARE(painted(size, billing(text)), painted(size, billing(elided)));

        // The time capsule's text, cut where its row ends: what shows is not the start of the
        // whole text clipped off.
        const QString time = QStringLiteral("Next: 01-03 18:00");
        const QSize wide(300, 20);
        const auto timeCapsule = [&time](const QRectF &into) {
            return [into, &time](QPainter &p) {
                SoftTimeCapsule::paintContentOf(p, into, time, QString(), false, Qt::black);
            };
        };
        const QImage whole = painted(wide, timeCapsule(QRectF(QPointF(), wide)));
        const QImage squeezed = painted(wide, timeCapsule(QRectF(QPointF(), QSizeF(70, 20))));
        // Short of the row's end, where a clipped text still matches the whole one.
        QVERIFY(squeezed.copy(0, 0, 64, 20) != whole.copy(0, 0, 64, 20));
        // Nothing is drawn past the squeezed row.
        QCOMPARE(squeezed.copy(72, 0, 228, 20), painted(QSize(228, 20), [](QPainter &) {}));
    }

    void hairlinesAreAsThickWhereverTheyStand_data()
    {
        QTest::addColumn<double>("dpr");
        QTest::addColumn<int>("rows");
        QTest::newRow("1x") << 1.0 << 1;
        QTest::newRow("1.25x") << 1.25 << 1;
        QTest::newRow("1.5x") << 1.5 << 1;
        QTest::newRow("2x") << 2.0 << 2;
    }

    // A form's separators at a scale of 1.5 came out one or two device pixels thick by where
    // each stood. Wherever it stands, a hairline is as thick as the others.
    void hairlinesAreAsThickWhereverTheyStand()
    {
        QFETCH(double, dpr);
        QFETCH(int, rows);
        ProfilePaneHairline hairline;
        hairline.resize(40, 1);
        for (int top = 0; top < 6; ++top) {
            QImage image(QSize(int(60 * dpr), int(20 * dpr)), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::white);
            hairline.render(&image, QPoint(4, top), QRegion(), QWidget::DrawChildren);
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                inked += image.pixel(int(20 * dpr), y) != qRgb(255, 255, 255) ? 1 : 0;
            QVERIFY2(inked == rows,
                     qPrintable(QStringLiteral("at %1: %2 rows").arg(top).arg(inked)));
        }
    }

    void stageProgressGeometry_data()
    {
        QTest::addColumn<int>("stages");
        QTest::addColumn<int>("current");
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("base");
        QTest::newRow("first of six") << 6 << 0 << 0.0 << 500.0;
        QTest::newRow("last of six") << 6 << 5 << 500.0 << 500.0;
        QTest::newRow("middle of five") << 5 << 2 << 240.0 << 480.0;
        QTest::newRow("one stage") << 1 << 0 << 0.0 << 0.0;
        QTest::newRow("index past the end") << 3 << 7 << 400.0 << 400.0;
        QTest::newRow("negative index") << 3 << -2 << 0.0 << 400.0;
        QTest::newRow("no stages") << 0 << 0 << 0.0 << 0.0;
    }

    void stageProgressGeometry()
    {
        QFETCH(int, stages);
        QFETCH(int, current);
        QFETCH(double, progress);
        QFETCH(double, base);
        QStringList names;
        for (int i = 0; i < stages; ++i)
            names << QString::number(i);
        StageProgressView view(names, current);
        const double width = 600;
        QCOMPARE(view.baseTrackWidth(width), base);
        QCOMPARE(view.progressWidth(width), progress);
        view.resize(600, view.sizeHint().height());
        render(&view); // must not divide by zero or draw out of range
        if (stages == 0) {
            QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    QCOMPARE(image.pixel(x, y), qRgba(0, 0, 0, 0));
        }
        if (stages > 0 && current >= 0 && current < stages)
            QCOMPARE(view.dotRect(current, width).width(), 14.0);
    }
};

QTEST_MAIN(tst_KitVisuals)
#include "tst_KitVisuals.moc"
