#include "AppLanguage.h"
#include "CalendarDayCell.h"
#include "CalendarDaySelection.h"
#include "CalendarWeekRow.h"
#include "FixedClock.h"
#include "MonthCalendarGrid.h"
#include "Motion.h"
#include "ShanghaiTime.h"
#include "WeekDateStrip.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Monday 7 to Sunday 13 December 2026, a row of the December page.
QList<std::optional<QDate>> secondDecemberWeek()
{
    QList<std::optional<QDate>> week;
    for (int day = 7; day <= 13; ++day)
        week << QDate(2026, 12, day);
    return week;
}

CalendarDaySelection selectionOf(int day)
{
    CalendarDaySelection selection;
    selection.start = selection.end = shanghai(2026, 12, day);
    selection.isActive = true;
    return selection;
}

// With KELVRA_SCREENSHOT_DIR set, saves what the widget shows there, for a person to look at.
void saveScreenshot(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("KELVRA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

CalendarDayCell *cellOf(const CalendarWeekRow &row, int day)
{
    return row.cells().at(day - 7);
}

} // namespace

// The calendar strip at the height the task page gives it, stepped with Up and Down.
class CalendarStripTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Motion::overrideReduceMotion(std::nullopt); }

    // With motion on, a selection that comes fades the bar in and turns the day white, one that
    // moves slides the bar, and one that goes fades it out, each passing through the states
    // between.
    void selectionBarAndCellsAnimate()
    {
        Motion::overrideReduceMotion(false);
        const QDate today(2026, 12, 1);
        const QLocale locale(QLocale::Chinese, QLocale::China);
        CalendarWeekRow row(secondDecemberWeek(), QDate(2026, 12, 1));
        row.setFixedWidth(280);
        row.setState({}, CalendarDaySelection {}, today, locale);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QVERIFY(row.barRect().isEmpty());

        row.setState({}, selectionOf(9), today, locale);
        const QRectF wednesday = CalendarMonthLayout::barRect({2, 2}, 280, 38);
        QCOMPARE(row.barOpacity(), 0.0);
        QTRY_VERIFY(row.barOpacity() > 0.1 && row.barOpacity() < 0.9);
        QCOMPARE(row.barRect(), wednesday);
        const double level = cellOf(row, 9)->selectionLevel();
        QVERIFY2(level > 0 && level < 1, qPrintable(QString::number(level)));
        saveScreenshot(&row, QStringLiteral("calendar-bar-fading-in"));
        QTRY_COMPARE(row.barOpacity(), 1.0);
        QCOMPARE(cellOf(row, 9)->selectionLevel(), 1.0);

        row.setState({}, selectionOf(11), today, locale);
        const QRectF friday = CalendarMonthLayout::barRect({4, 4}, 280, 38);
        QTRY_VERIFY(row.barRect().center().x() > wednesday.center().x() + 8
                    && row.barRect().center().x() < friday.center().x() - 8);
        QCOMPARE(row.barOpacity(), 1.0);
        QVERIFY(cellOf(row, 9)->selectionLevel() < 1 && cellOf(row, 11)->selectionLevel() > 0);
        saveScreenshot(&row, QStringLiteral("calendar-bar-sliding"));
        QTRY_COMPARE(row.barRect(), friday);
        QTRY_COMPARE(cellOf(row, 9)->selectionLevel(), 0.0);
        QTRY_COMPARE(cellOf(row, 11)->selectionLevel(), 1.0);

        row.setState({}, CalendarDaySelection {}, today, locale);
        QTRY_VERIFY(row.barOpacity() > 0.1 && row.barOpacity() < 0.9);
        QCOMPARE(row.barRect(), friday);
        QTRY_VERIFY(row.barRect().isEmpty());
        QCOMPARE(row.barOpacity(), 0.0);
        QTRY_COMPARE(cellOf(row, 11)->selectionLevel(), 0.0);
    }

    // Under reduced motion the same changes take a short ease-out with no overshoot and end in
    // the same states.
    void selectionUnderReducedMotionTakesAShortEaseOut()
    {
        Motion::overrideReduceMotion(true);
        const Motion::Curve curve = CalendarWeekRow::selectionCurve();
        QCOMPARE(curve.durationMs, 80);
        QCOMPARE(curve.easing.type(), QEasingCurve::OutCubic);
        const QDate today(2026, 12, 1);
        const QLocale locale(QLocale::Chinese, QLocale::China);
        CalendarWeekRow row(secondDecemberWeek(), QDate(2026, 12, 1));
        row.setFixedWidth(280);
        row.setState({}, selectionOf(9), today, locale);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCOMPARE(row.barOpacity(), 1.0);
        row.setState({}, selectionOf(11), today, locale);
        QTRY_COMPARE(row.barRect(), CalendarMonthLayout::barRect({4, 4}, 280, 38));
        QTRY_COMPARE(cellOf(row, 11)->selectionLevel(), 1.0);
        QCOMPARE(cellOf(row, 9)->selectionLevel(), 0.0);
        row.setState({}, CalendarDaySelection {}, today, locale);
        QTRY_COMPARE(row.barOpacity(), 0.0);
        QTRY_COMPARE(cellOf(row, 11)->selectionLevel(), 0.0);
    }

    void stepsKeepMonthPageAtTop_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        // February 2027 starts on a Monday: the shortest last page, four rows.
        QTest::newRow("next month of four rows") << shanghai(2027, 1, 15, 10) << "2026年12月"
                                                 << "2027年1月"
                                                 << "2027年2月";
        QTest::newRow("next month of five rows") << shanghai(2026, 12, 31, 23, 30) << "2026年11月"
                                                 << "2026年12月"
                                                 << "2027年1月";
        // March 2026 starts on a Sunday: six rows.
        QTest::newRow("next month of six rows") << shanghai(2026, 2, 10, 9) << "2026年1月"
                                                << "2026年2月"
                                                << "2026年3月";
    }

    void stepsKeepMonthPageAtTop()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, previous);
        QFETCH(QString, current);
        QFETCH(QString, next);
        FixedClock clock(now);
        WeekDateStrip strip(clock);
        strip.setFixedSize(420, 264);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        strip.setFocus();

        const QScrollBar *bar = strip.stream()->verticalScrollBar();
        const QList<MonthCalendarGrid *> grids = strip.grids();
        auto header = [&strip] {
            return strip.findChild<QLabel *>(QStringLiteral("calendarMonthText"))->text();
        };
        auto expectTop = [&](int shift, const QString &month) {
            QCOMPARE(strip.visibleMonthShift(), shift);
            QCOMPARE(strip.monthAnchor(), shift);
            QTRY_COMPARE(bar->value(), grids.at(shift + 1)->y());
            QCOMPARE(header(), month);
        };

        expectTop(0, current);
        QTest::keyClick(&strip, Qt::Key_Down);
        expectTop(1, next);
        // The last page stays the target.
        QTest::keyClick(&strip, Qt::Key_Down);
        expectTop(1, next);
        QTest::keyClick(&strip, Qt::Key_Up);
        expectTop(0, current);
        QTest::keyClick(&strip, Qt::Key_Up);
        expectTop(-1, previous);
        QTest::keyClick(&strip, Qt::Key_Up);
        expectTop(-1, previous);
        QTest::keyClick(&strip, Qt::Key_Down);
        QTest::keyClick(&strip, Qt::Key_Down);
        expectTop(1, next);
    }

    // Shown again, as its page is after another page, the strip is back at the current month.
    void showingAgainStartsAtTheCurrentMonth()
    {
        FixedClock clock(shanghai(2027, 1, 15, 10));
        QWidget page;
        auto *strip = new WeekDateStrip(clock, &page);
        strip->setFixedSize(420, 264);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        strip->setFocus();
        QTest::keyClick(strip, Qt::Key_Down);
        QCOMPARE(strip->monthAnchor(), 1);
        strip->hide();
        strip->show();
        QCOMPARE(strip->monthAnchor(), 0);
        QTRY_COMPARE(strip->stream()->verticalScrollBar()->value(), strip->grids().at(1)->y());
        QCOMPARE(strip->visibleMonthShift(), 0);
    }

    void freeScrollNamesTopMonth()
    {
        FixedClock clock(shanghai(2027, 1, 15, 10));
        WeekDateStrip strip(clock);
        strip.setFixedSize(420, 264);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QScrollBar *bar = strip.stream()->verticalScrollBar();
        const QList<MonthCalendarGrid *> grids = strip.grids();
        // Scrolled to the end, the last page's top is at the top of the view.
        bar->setValue(bar->maximum());
        QCOMPARE(strip.visibleMonthShift(), 1);
        QVERIFY(bar->maximum() >= grids.last()->y());
        // Just above the middle between two page tops, the nearer one names the month.
        bar->setValue(grids.at(1)->y() + (grids.at(2)->y() - grids.at(1)->y()) / 2 - 1);
        QCOMPARE(strip.visibleMonthShift(), 0);
        bar->setValue(0);
        QCOMPARE(strip.visibleMonthShift(), -1);
    }

    // A day reads to assistive technology as its weekday, month and day, then its count, with
    // the selected prefix first, in the interface language.
    void dayLabelNamesTheWeekday_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("label");
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QLocale traditional(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
        QTest::newRow("chinese") << chinese << 0 << false << QStringLiteral("星期三，12月9日");
        QTest::newRow("chinese, busy, selected")
            << chinese << 2 << true << QStringLiteral("已选，星期三，12月9日，2条");
        QTest::newRow("english") << english << 0 << false << QStringLiteral("Wednesday, Dec 9");
        QTest::newRow("english, busy, selected")
            << english << 2 << true << QStringLiteral("Selected, Wednesday, Dec 9, 2 items");
        QTest::newRow("traditional, busy")
            << traditional << 3 << false << QStringLiteral("星期三，12月9日，3條");
    }

    void dayLabelNamesTheWeekday()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, count);
        QFETCH(bool, selected);
        QFETCH(QString, label);
        QCOMPARE(CalendarDayCell::accessibilityText(QDate(2026, 12, 9), count, selected, locale),
                 label);

        // The cell in a row carries the same text as its accessible name.
        CalendarWeekRow row(secondDecemberWeek(), QDate(2026, 12, 1));
        QHash<QDate, int> counts;
        if (count > 0)
            counts.insert(QDate(2026, 12, 9), count);
        row.setState(counts, selected ? selectionOf(9) : CalendarDaySelection {},
                     QDate(2026, 12, 1), locale);
        QCOMPARE(cellOf(row, 9)->accessibleName(), label);
    }

    // The month header reads in the interface language.
    void monthHeaderFollowsTheLanguage()
    {
        QTemporaryDir settingsDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        FixedClock clock(shanghai(2026, 12, 15, 10));
        WeekDateStrip strip(clock);
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::SimplifiedChinese);
        QCOMPARE(strip.monthText(), QStringLiteral("2026年12月"));
        storeAppLanguage(settings, AppLanguage::English);
        QCOMPARE(strip.monthText(), QStringLiteral("December 2026"));
        storeAppLanguage(settings, AppLanguage::System);
    }
};

QTEST_MAIN(CalendarStripTest)
#include "tst_CalendarStrip.moc"
