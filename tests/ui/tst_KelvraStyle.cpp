/*
 * Measures and draws controls through the installed application style and compares rectangles and
 * sampled pixels with KitMetrics and Palette. The later tests fetch with QApplication::style()
 * what initTestCase installed, so that has to succeed first. Scroll bar and check box are painted
 * from hand-filled style options into transparent images, where an untouched pixel has alpha 0.
 * The menu and dialog tests use real widgets, and the dialog's colours are read from a grab of its
 * window.
 */
#include "KelvraStyle.h"
#include "KitMetrics.h"
#include "Palette.h"
#include "PendingItemConfirmation.h"
#include "StandardEditMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QtTest>

namespace {

// Describes a vertical bar on a 200 pixel track with a page of 50. The value goes into both slider
// fields, as in a bar that nobody is dragging.
QStyleOptionSlider scrollBarOption(int maximum, int value)
{
    QStyleOptionSlider option;
    option.rect = QRect(0, 0, KitMetrics::scrollBarExtent, 200);
    option.orientation = Qt::Vertical;
    option.state = QStyle::State_Enabled;
    option.minimum = 0;
    option.maximum = maximum;
    option.pageStep = 50;
    option.singleStep = 10;
    option.sliderPosition = value;
    option.sliderValue = value;
    // Every part is requested, so a part missing from the picture is the style's doing and not a
    // gap in the request.
    option.subControls = QStyle::SC_All;
    return option;
}

// What the style draws for `paint`, over transparency.
template<typename Paint> QImage drawn(const QSize &size, Paint paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialized memory; the alpha checks rely on unpainted pixels being 0.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter);
    return image;
}

// Allows each channel to differ by 8. Alpha is left out, so a fully transparent pixel counts as
// black; the thumb test therefore checks alpha before colour.
bool closeTo(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8
        && qAbs(a.blue() - b.blue()) <= 8;
}

} // namespace

class tst_KelvraStyle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KelvraStyle::install();
        QStyle *installed = QApplication::style();
        QVERIFY(qobject_cast<KelvraStyle *>(installed));
        // A second install must keep the same object. The comparison is of pointers, so a new
        // style of the same class would fail.
        KelvraStyle::install();
        QCOMPARE(QApplication::style(), installed);
    }

    void scrollBarHasNoArrows()
    {
        QStyle *style = QApplication::style();
        const QStyleOptionSlider option = scrollBarOption(100, 50);
        for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine,
                                         QStyle::SC_ScrollBarFirst, QStyle::SC_ScrollBarLast})
            QVERIFY(style->subControlRect(QStyle::CC_ScrollBar, &option, arrow).isEmpty());
        // Page, thumb, page fill the whole track.
        const QRect sub
            = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubPage);
        const QRect thumb
            = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider);
        const QRect add
            = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 between neighbours;
        // the track itself ends at 199.
        QCOMPARE(sub.top(), 0);
        QCOMPARE(thumb.top(), sub.bottom() + 1);
        QCOMPARE(add.top(), thumb.bottom() + 1);
        QCOMPARE(add.bottom(), option.rect.bottom());
        // The thumb's share is the page over the whole length: 50 of 100 + 50 is a third of the
        // 200 pixel track, 66 after integer division.
        QCOMPARE(thumb.height(), 200 * 50 / 150);
        // The ends of the track page; nothing there steps by a line.
        QCOMPARE(style->hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(5, 1)),
                 QStyle::SC_ScrollBarSubPage);
        QCOMPARE(style->hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(5, 198)),
                 QStyle::SC_ScrollBarAddPage);

        QScrollBar bar(Qt::Vertical);
        QCOMPARE(bar.sizeHint().width(), KitMetrics::scrollBarExtent);
        // QScrollBar asks this hint before it opens its context menu on a right click.
        QVERIFY(!style->styleHint(QStyle::SH_ScrollBar_ContextMenu, nullptr, &bar));
    }

    void scrollBarThumbOnlyWhenSomethingScrolls_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("thumb");
        QTest::newRow("nothing to scroll") << 0 << 0 << false;
        QTest::newRow("at the top") << 100 << 0 << true;
        QTest::newRow("at the end") << 100 << 100 << true;
        // A proportional thumb would round to 0 pixels here, and the maximum plus the page of 50
        // no longer fits an int, so the row covers both the minimum height and the width of the
        // arithmetic.
        QTest::newRow("huge range keeps a thumb") << std::numeric_limits<int>::max() << 7 << true;
    }

    void scrollBarThumbOnlyWhenSomethingScrolls()
    {
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(bool, thumb);
        QStyle *style = QApplication::style();
        const QStyleOptionSlider option = scrollBarOption(maximum, value);
        const QImage image = drawn(option.rect.size(), [&](QPainter *p) {
            style->drawComplexControl(QStyle::CC_ScrollBar, &option, p);
        });
        const QRect slider
            = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider);
        // The rectangle is checked in every row, also with nothing to scroll: there the thumb
        // keeps its geometry and is just not painted.
        QVERIFY(slider.height() >= KitMetrics::scrollBarThumbMinimum);
        QVERIFY(option.rect.contains(slider));
        const QColor centre = image.pixelColor(slider.center());
        QCOMPARE(centre.alpha() > 0, thumb);
        if (thumb)
            QVERIFY(closeTo(centre, Palette::inkColor()));
        // Nothing but the thumb: the track stays clear.
        const int outside = slider.top() > 20 ? 2 : option.rect.bottom() - 2;
        // With the thumb at the end of the track row 2 is read, with it at the top row 197 (199 -
        // 2), so a painted thumb is not mistaken for the track.
        QCOMPARE(image.pixelColor(option.rect.center().x(), outside).alpha(), 0);
    }

    void checkBoxDrawnByTheKit_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("off") << int(QStyle::State_Off) << Palette::surfaceWhite();
        QTest::newRow("on") << int(QStyle::State_On) << Palette::inkFillColor();
        QTest::newRow("partly") << int(QStyle::State_NoChange) << Palette::inkFillColor();
    }

    void checkBoxDrawnByTheKit()
    {
        QFETCH(int, state);
        QFETCH(QColor, fill);
        QCheckBox box;
        QStyle *style = QApplication::style();
        QCOMPARE(style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box),
                 KitMetrics::checkBoxIndicator);
        QStyleOptionButton option;
        option.rect = QRect(0, 0, KitMetrics::checkBoxIndicator, KitMetrics::checkBoxIndicator);
        option.state = QStyle::State_Enabled | QStyle::StateFlag(state);
        const QImage image = drawn(option.rect.size(), [&](QPainter *p) {
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, p, &box);
        });
        // Inside the box, clear of its border and of the mark.
        const int inset = (KitMetrics::checkBoxIndicator - KitMetrics::checkBoxSide) / 2 + 2;
        // The box is centred in the larger indicator, so half the difference of the two sizes is
        // the margin above it; the sample lies two pixels further down on the middle column.
        QVERIFY(closeTo(image.pixelColor(option.rect.center().x(), inset), fill));
        // The corner outside the rounded box stays clear.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }

    void editMenuInTheClientsWords()
    {
        QLineEdit field(QStringLiteral("文本"));
        std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        // Taken before anything is added or renamed. Separators are kept as entries too, so an
        // index into this list matches the same index in menu->actions() later.
        QStringList before;
        for (QAction *action : menu->actions())
            before << action->text();
        // An action that is not Qt's own must come through unchanged. Appended last, it shifts
        // none of the remembered indices.
        QAction *own = menu->addAction(QStringLiteral("Delete everything"));
        StandardEditMenu::localize(menu.get());

        QStringList titles;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator() || action == own)
                continue;
            const QString text = action->text();
            titles << text.section(QLatin1Char('\t'), 0, 0);
            // The shortcut Qt wrote after the tab stays.
            const QString old = before.value(menu->actions().indexOf(action));
            // Where an action has no shortcut there is no tab either; both sections are then empty
            // and compare equal.
            QCOMPARE(text.section(QLatin1Char('\t'), 1), old.section(QLatin1Char('\t'), 1));
            QVERIFY(action->icon().isNull());
        }
        // Order and number count as well: a title that is missing, extra or still in Qt's words
        // makes the lists differ.
        QCOMPARE(titles,
                 QString::fromUtf8("撤销 重做 剪切 复制 粘贴 删除 全选").split(QLatin1Char(' ')));
        QCOMPARE(own->text(), QStringLiteral("Delete everything"));

        // Shown through the application style, a menu is rounded and localized when polished.
        std::unique_ptr<QMenu> shown(field.createStandardContextMenu());
        // Nothing calls localize for this menu: ensurePolished hands it to the application style
        // without opening it on the screen.
        shown->ensurePolished();
        QVERIFY(shown->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(shown->actions().first()->text().startsWith(QString::fromUtf8("撤销")));
    }

    // The confirmation dialog: the destructive choice filled red, the other light, Qt's
    // standard button in the client's words, the kit's glyph for a critical message.
    void dialogButtonsAndMessageIcon()
    {
        QMessageBox box;
        box.setText(QStringLiteral("删除这个客户？"));
        PendingItemConfirmation::addConfirmationButtons(&box, QStringLiteral("删除"), true);
        QPushButton *ok = box.addButton(QMessageBox::Ok);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Both buttons are looked up by object name, so renaming them breaks the test; the check
        // below stops it before a null pointer is used.
        auto *action = box.findChild<QPushButton *>("confirmationAction");
        auto *cancel = box.findChild<QPushButton *>("confirmationCancel");
        QVERIFY(action && cancel);
        QCOMPARE(ok->text(), QString::fromUtf8("好"));
        QCOMPARE(action->height(), KitMetrics::dialogButtonHeight);

        const QImage picture = box.grab().toImage();
        // The round end of a capsule is half the height wide, so four pixels past it lies flat
        // fill. A button 40 high is read at (24, 20).
        const auto fillOf = [&](QPushButton *button) {
            // Inside the capsule, left of the centred title.
            const QPoint at
                = button->mapTo(&box, QPoint(button->height() / 2 + 4, button->height() / 2));
            // The grab is in device pixels: at a ratio of 2 the logical point (24, 20) is pixel
            // (48, 40).
            return picture.pixelColor(at * picture.devicePixelRatio());
        };
        QVERIFY(closeTo(fillOf(action), Palette::dangerRed()));
        QVERIFY(closeTo(fillOf(cancel), Palette::surfaceWhite()));
        QVERIFY(closeTo(fillOf(ok), Palette::inkFillColor()));
        QVERIFY(closeTo(picture.pixelColor(2, 2), Palette::surfaceWhite()));

        const QIcon critical = QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
        const QImage icon
            = critical.pixmap(KitMetrics::messageBoxIconSize, KitMetrics::messageBoxIconSize)
                  .toImage();
        // The point is a fraction of the image's own size, which can exceed the requested size on
        // a high-density screen.
        QVERIFY(
            closeTo(icon.pixelColor(icon.width() / 2, icon.height() / 5), Palette::dangerRed()));
    }
};

QTEST_MAIN(tst_KelvraStyle)
#include "tst_KelvraStyle.moc"
