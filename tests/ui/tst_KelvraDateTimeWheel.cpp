/*
 * Checks a date wheel at three levels: the model that turns a date into columns of rows and a
 * picked row back into a date, the widget that shows those columns, and the deadline popover
 * around it. A pick takes a column id and a row index and gives a new date, or nothing when there
 * is no change to write. The widget does this when a column settles, then emits the new date and
 * redraws its columns. All of it reads a fixed clock, set back before every test, because the
 * offered days and the day titles depend on today.
 */
#include "AppLanguage.h"
#include "ClampedShanghaiDate.h"
#include "FixedClock.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraDateTimeWheel.h"
#include "KelvraDateTimeWheelModel.h"
#include "KelvraDeadlinePicker.h"
#include "KelvraDeadlinePopover.h"
#include "MacWheelColumn.h"
#include "Motion.h"
#include "PrivateSettings.h"
#include "WheelScrollColumn.h"
#include "WheelScrollModel.h"

#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

namespace {

// Dates are built in this zone by name, so the results do not depend on the zone of the machine
// running the tests.
const QTimeZone shanghai("Asia/Shanghai");

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), shanghai);
}

// Gives an empty column when the model has none with this id. The lookup in indexOf() then yields
// −1, a row that pick() refuses.
KelvraDateTimeWheelModel::Column columnOf(const KelvraDateTimeWheelModel &model, const QString &id)
{
    for (const auto &c : model.columns()) {
        if (c.columnId == id)
            return c;
    }
    return {};
}

int indexOf(const KelvraDateTimeWheelModel &model, const QString &id, const QVariant &value)
{
    return int(columnOf(model, id).items.indexOf(value));
}

} // namespace

// Makes the language type usable as a column of QTest data in dayTitles_data().
Q_DECLARE_METATYPE(AppLanguage)

class tst_KelvraDateTimeWheel : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the tests. Two tests store an interface language, so settings are made
    // private first; reduced motion is forced so that wheel movement does not depend on the
    // system's preference.
    void initTestCase()
    {
        usePrivateSettings("tst_KelvraDateTimeWheel");
        Motion::overrideReduceMotion(true);
    }
    void cleanupTestCase() { dropPrivateSettings(); }
    void columnTitlesFollowTheLanguage();
    // QTest calls this before every test function and every data row, which undoes the clock
    // changes made by shownOnAnotherDayShowsAnotherWindow().
    void init() { m_clock.set(at(2025, 3, 7, 9)); }

    void modesAndColumns_data();
    void modesAndColumns();
    void dateColumnRows_data();
    void dateColumnRows();
    void settingDateParts_data();
    void settingDateParts();
    void everyOfferedYearRoundTrips();
    void timeColumnsZeroTheSeconds();
    void latestHoldsTheResult();
    void dayChoiceWindows_data();
    void dayChoiceWindows();
    void dayTitles_data();
    void dayTitles();
    void shownOnAnotherDayShowsAnotherWindow();
    void unbuildableWallTimeWritesNothing();
    void pickOutsideOrEqualWritesNothing();

    void settledColumnWritesTheDate();
    void deadlinePopoverReportsEachChange();

private:
    FixedClock m_clock {QDateTime(QDate(2025, 3, 7), QTime(9, 0), QTimeZone("Asia/Shanghai"))};
};

// In the first case both switches are on and the year, month and day columns win: no hour or
// minute column appears. The widths add up to the frame: 100 + 80 + 80 and 148 + 56 + 56 both make
// 260, and a lone day column is 148 wide.
void tst_KelvraDateTimeWheel::modesAndColumns_data()
{
    QTest::addColumn<bool>("dateColumns");
    QTest::addColumn<bool>("showsTime");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QList<double>>("widths");

    QTest::newRow("year-month-day")
        << true << true << QSize(260, 180) << QStringLiteral("选择年、月、日")
        << QStringList {"finance-year", "finance-month", "finance-day"}
        << QList<double> {100, 80, 80};
    QTest::newRow("date and time")
        << false << true << QSize(260, 180) << QStringLiteral("选择日期和时间")
        << QStringList {"day", "hour", "minute"} << QList<double> {148, 56, 56};
    QTest::newRow("date only") << false << false << QSize(148, 180) << QStringLiteral("选择日期")
                               << QStringList {"day"} << QList<double> {148};
}

void tst_KelvraDateTimeWheel::modesAndColumns()
{
    QFETCH(bool, dateColumns);
    QFETCH(bool, showsTime);
    QFETCH(QSize, frame);
    QFETCH(QString, label);
    QFETCH(QStringList, ids);
    QFETCH(QList<double>, widths);

    KelvraDateTimeWheel wheel(m_clock);
    wheel.setDateColumns(dateColumns);
    wheel.setShowsTime(showsTime);
    wheel.setDate(at(2025, 3, 7, 10, 30));
    QCOMPARE(wheel.size(), frame);
    QCOMPARE(wheel.accessibleName(), label);
    for (int i = 0; i < ids.size(); ++i) {
        MacWheelColumn *column = wheel.column(ids.at(i));
        QVERIFY2(column, qPrintable(ids.at(i)));
        QCOMPARE(column->width(), int(widths.at(i)));
        QCOMPARE(column->height(), 180);
    }
    // Catches columns left over from the mode before the last switch. Children still waiting for a
    // deferred delete would be counted too.
    QCOMPARE(wheel.findChildren<MacWheelColumn *>().size(), ids.size());
}

// Years run from 1900 to 2199 and stretch to take in a later date, such as 2250. The day column
// has the length of the month shown: 1900 is no leap year, being divisible by 100 but not by 400,
// so its February has 28 days, while that of 2024 has 29.
void tst_KelvraDateTimeWheel::dateColumnRows_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<int>("firstYear");
    QTest::addColumn<int>("lastYear");
    QTest::addColumn<int>("days");

    QTest::newRow("January 2025") << at(2025, 1, 31, 10, 30) << 1900 << 2199 << 31;
    QTest::newRow("February 2025") << at(2025, 2, 10) << 1900 << 2199 << 28;
    QTest::newRow("February 2024") << at(2024, 2, 10) << 1900 << 2199 << 29;
    QTest::newRow("February 1900") << at(1900, 2, 10) << 1900 << 2199 << 28;
    QTest::newRow("April 2250") << at(2250, 4, 1) << 1900 << 2250 << 30;
}

void tst_KelvraDateTimeWheel::dateColumnRows()
{
    QFETCH(QDateTime, date);
    QFETCH(int, firstYear);
    QFETCH(int, lastYear);
    QFETCH(int, days);

    const KelvraDateTimeWheelModel model(true, date, std::nullopt, false, m_clock);
    const auto years = columnOf(model, QStringLiteral("finance-year"));
    QCOMPARE(years.items.first().toInt(), firstYear);
    QCOMPARE(years.items.last().toInt(), lastYear);
    QCOMPARE(years.titles.first(), QStringLiteral("%1年").arg(firstYear));
    QCOMPARE(years.items.at(years.selectedIndex).toInt(), date.toTimeZone(shanghai).date().year());
    const auto dayColumn = columnOf(model, QStringLiteral("finance-day"));
    QCOMPARE(dayColumn.items.size(), days);
    QCOMPARE(dayColumn.titles.last(), QStringLiteral("%1日").arg(days));
    // Rows count from 0, so index 2 is March.
    QCOMPARE(columnOf(model, QStringLiteral("finance-month")).titles.at(2), QStringLiteral("3月"));
}

// A day that the new month lacks falls back to the month's last day instead of running over: 31
// January moved to February gives the 28th in 2025 and the 29th in 2024. The time of day is kept.
void tst_KelvraDateTimeWheel::settingDateParts_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("value");
    QTest::addColumn<QDateTime>("expected");

    QTest::newRow("31 January to February 2025")
        << at(2025, 1, 31, 10, 30) << "finance-month" << 2 << at(2025, 2, 28, 10, 30);
    QTest::newRow("31 January to February 2024")
        << at(2024, 1, 31, 10, 30) << "finance-month" << 2 << at(2024, 2, 29, 10, 30);
    QTest::newRow("29 February 2024 to 2025")
        << at(2024, 2, 29, 8, 5) << "finance-year" << 2025 << at(2025, 2, 28, 8, 5);
    QTest::newRow("day 15") << at(2025, 6, 30, 23, 59) << "finance-day" << 15
                            << at(2025, 6, 15, 23, 59);
}

void tst_KelvraDateTimeWheel::settingDateParts()
{
    QFETCH(QDateTime, date);
    QFETCH(QString, column);
    QFETCH(int, value);
    QFETCH(QDateTime, expected);

    const KelvraDateTimeWheelModel model(true, date, std::nullopt, false, m_clock);
    // The test data holds values, but pick() wants a row, so the value is looked up first: month 2
    // is row 1. A value that is not offered gives −1 and no date, which the next line reports
    // before the result is read.
    const std::optional<QDateTime> written = model.pick(column, indexOf(model, column, value));
    QVERIFY(written);
    QCOMPARE(*written, expected);
}

void tst_KelvraDateTimeWheel::everyOfferedYearRoundTrips()
{
    // Shanghai kept local mean time until 1901 and summer time in 1940–1949 and 1986–1991; each
    // year must be built and read back with the zone's own offsets.
    const KelvraDateTimeWheelModel start(true, at(2000, 1, 1, 0, 0), std::nullopt, false, m_clock);
    const auto years = columnOf(start, QStringLiteral("finance-year"));
    for (int i = 0; i < years.items.size(); ++i) {
        const int year = years.items.at(i).toInt();
        // One month in winter and one in summer, so that years with summer time are tried under
        // both offsets.
        for (int month : {1, 6}) {
            const QDateTime built = clampedShanghaiDate(year, month, 1);
            QVERIFY2(built.isValid(), qPrintable(QString::number(year)));
            const QDateTime local = built.toTimeZone(shanghai);
            QCOMPARE(local.date(), QDate(year, month, 1));
            // Some summer-time days of the 1940s begin at 01:00.
            QCOMPARE(built, QDate(year, month, 1).startOfDay(shanghai));

            const KelvraDateTimeWheelModel model(true, built, std::nullopt, false, m_clock);
            const auto shown = columnOf(model, QStringLiteral("finance-year"));
            QCOMPARE(shown.titles.at(shown.selectedIndex), QStringLiteral("%1年").arg(year));
        }
        const std::optional<QDateTime> moved = start.pick(QStringLiteral("finance-year"), i);
        // The starting date is already in 2000, so picking that row changes nothing and must give
        // no date.
        if (year == 2000) {
            QVERIFY(!moved);
            continue;
        }
        QVERIFY2(moved, qPrintable(QString::number(year)));
        QCOMPARE(moved->toTimeZone(shanghai).date(), QDate(year, 1, 1));
    }
    // The zone's own offsets, not a fixed +8.
    QCOMPARE(clampedShanghaiDate(1900, 1, 1).offsetFromUtc(), 8 * 3600 + 5 * 60 + 43);
    QCOMPARE(clampedShanghaiDate(1988, 6, 1).offsetFromUtc(), 9 * 3600);
    QCOMPARE(clampedShanghaiDate(2025, 6, 1).offsetFromUtc(), 8 * 3600);
}

// The start is 10:30:45, and at() leaves the seconds at 0 in the expected values. Picking minute
// 31 must therefore give 10:31:00 and picking the next day 10:30:00, without the 45 seconds. In
// the hour and minute columns the row index equals the value.
void tst_KelvraDateTimeWheel::timeColumnsZeroTheSeconds()
{
    const KelvraDateTimeWheelModel model(false, at(2025, 3, 7, 10, 30, 45), std::nullopt, true,
                                         m_clock);
    QCOMPARE(*model.pick(QStringLiteral("minute"), 31), at(2025, 3, 7, 10, 31));
    QCOMPARE(*model.pick(QStringLiteral("hour"), 14), at(2025, 3, 7, 14, 30));
    const auto day = columnOf(model, QStringLiteral("day"));
    QCOMPARE(*model.pick(QStringLiteral("day"), day.selectedIndex + 1), at(2025, 3, 8, 10, 30));
    QCOMPARE(columnOf(model, QStringLiteral("hour")).titles.at(7), QStringLiteral("07"));
}

void tst_KelvraDateTimeWheel::latestHoldsTheResult()
{
    const QDateTime latest = at(2025, 3, 7, 18, 45, 12);
    const KelvraDateTimeWheelModel model(false, at(2025, 3, 7, 10, 30), latest, true, m_clock);
    // Hour 20 would give 20:30, past the limit, so the result is the limit itself. Its 12 seconds
    // are kept, unlike the zeroed seconds of an ordinary pick.
    QCOMPARE(*model.pick(QStringLiteral("hour"), 20), latest);

    KelvraDateTimeWheel wheel(m_clock);
    wheel.setShowsTime(true);
    wheel.setLatest(latest);
    wheel.setDate(at(2025, 3, 7, 10, 30));
    QSignalSpy changes(&wheel, &KelvraDateTimeWheel::dateChanged);
    // Emitting the signal by hand stands for a column coming to rest on row 20, without mouse
    // input or scrolling.
    emit wheel.column(QStringLiteral("hour"))->scrollColumn()->model()->settled(20);
    // Moving the columns back afterwards must not count as a second change.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(wheel.date(), latest);
    // The columns go back to the latest moment.
    QCOMPARE(wheel.column(QStringLiteral("hour"))->scrollColumn()->model()->highlighted(), 18);
    QCOMPARE(wheel.column(QStringLiteral("minute"))->scrollColumn()->model()->highlighted(), 45);
}

// The window has 90 days before today, today and 180 days after: 271. A chosen day outside it is
// added alone, without the days between, so 200 days ahead makes 272. The limit cuts the end:
// tomorrow leaves 90 + 1 + 1 = 92. With a limit on 1 November 2024 the whole window, which starts
// on 7 December, drops out and the chosen day alone remains.
void tst_KelvraDateTimeWheel::dayChoiceWindows_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<std::optional<QDateTime>>("latest");
    QTest::addColumn<int>("count");
    QTest::addColumn<QDateTime>("first");
    QTest::addColumn<QDateTime>("last");

    const QDateTime today = at(2025, 3, 7);
    QTest::newRow("window") << at(2025, 3, 7, 10) << std::optional<QDateTime>() << 271
                            << today.addDays(-90) << today.addDays(180);
    QTest::newRow("selected 200 days ahead")
        << at(2025, 3, 7, 10).addDays(200) << std::optional<QDateTime>() << 272
        << today.addDays(-90) << today.addDays(200);
    QTest::newRow("latest before the window")
        << at(2024, 11, 1, 10) << std::optional<QDateTime>(at(2024, 11, 1, 12)) << 1
        << at(2024, 11, 1) << at(2024, 11, 1);
    QTest::newRow("latest tomorrow")
        << at(2025, 3, 7, 10) << std::optional<QDateTime>(at(2025, 3, 8, 12)) << 92
        << today.addDays(-90) << at(2025, 3, 8);
}

void tst_KelvraDateTimeWheel::dayChoiceWindows()
{
    QFETCH(QDateTime, date);
    QFETCH(std::optional<QDateTime>, latest);
    QFETCH(int, count);
    QFETCH(QDateTime, first);
    QFETCH(QDateTime, last);

    const QList<QDateTime> days = KelvraDateTimeWheelModel::dayChoices(date, latest, m_clock);
    QCOMPARE(days.size(), count);
    QCOMPARE(days.first(), first);
    QCOMPARE(days.last(), last);
    // A chosen day added from outside the window has to stand in date order, not just be present.
    QVERIFY(std::is_sorted(days.begin(), days.end()));
}

// Day titles follow the interface language.
void tst_KelvraDateTimeWheel::dayTitles_data()
{
    QTest::addColumn<AppLanguage>("language");
    QTest::addColumn<QDateTime>("day");
    QTest::addColumn<bool>("showsTime");
    QTest::addColumn<QString>("title");
    const AppLanguage zh = AppLanguage::SimplifiedChinese;
    const AppLanguage en = AppLanguage::English;
    QTest::newRow("this year with time")
        << zh << at(2025, 3, 7) << true << QStringLiteral("3月7日 周五");
    QTest::newRow("next year with time")
        << zh << at(2026, 3, 7) << true << QStringLiteral("26年3月7日 周六");
    QTest::newRow("this year") << zh << at(2025, 3, 7) << false << QStringLiteral("3月7日");
    QTest::newRow("next year") << zh << at(2026, 3, 7) << false << QStringLiteral("26年3月7日");
    QTest::newRow("this year with time, en")
        << en << at(2025, 3, 7) << true << QStringLiteral("Fri, Mar 7");
    QTest::newRow("next year with time, en")
        << en << at(2026, 3, 7) << true << QStringLiteral("Sat, 3/7/26");
    QTest::newRow("this year, en") << en << at(2025, 3, 7) << false << QStringLiteral("Mar 7");
    QTest::newRow("this year with time, zh-Hant")
        << AppLanguage::TraditionalChinese << at(2025, 3, 7) << true
        << QStringLiteral("3月7日 週五");
}

void tst_KelvraDateTimeWheel::dayTitles()
{
    QFETCH(AppLanguage, language);
    QFETCH(QDateTime, day);
    QFETCH(bool, showsTime);
    QFETCH(QString, title);
    QSettings settings;
    storeAppLanguage(settings, language);
    // A failing QCOMPARE returns from the function at once, so the language is put back by a guard
    // that also runs on that path. Otherwise the next case or test would start with this language.
    const auto reset = qScopeGuard([] {
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::System);
    });
    // dayTitle() takes no language argument, so the one stored above is what reaches it.
    QCOMPARE(KelvraDateTimeWheelModel::dayTitle(day, showsTime, m_clock), title);
}

// The date columns' titles are the interface language's own forms of a year, a month and a day.
void tst_KelvraDateTimeWheel::columnTitlesFollowTheLanguage()
{
    QSettings settings;
    storeAppLanguage(settings, AppLanguage::English);
    const auto reset = qScopeGuard([] {
        QSettings settings;
        storeAppLanguage(settings, AppLanguage::System);
    });
    // Built after the language is stored, so that its titles are made in English.
    const KelvraDateTimeWheelModel model(true, at(2025, 3, 7), std::nullopt, false, m_clock);
    const auto years = columnOf(model, QStringLiteral("finance-year"));
    // In English the year is the bare number, without the character that follows it in Chinese.
    QCOMPARE(years.titles.first(), QString::number(years.items.first().toInt()));
    QCOMPARE(columnOf(model, QStringLiteral("finance-month")).titles.at(2), QStringLiteral("Mar"));
    QCOMPARE(columnOf(model, QStringLiteral("finance-day")).titles.last(), QStringLiteral("31"));
}

// The wheel takes its days from today's date, so one shown again on a later day must rebuild them.
// Ninety days before 20 December 2025 is 21 September; ninety before 2 January 2026 is 4 October
// 2025. By then 2025 is no longer the current year, so its titles gain "25年".
void tst_KelvraDateTimeWheel::shownOnAnotherDayShowsAnotherWindow()
{
    m_clock.set(at(2025, 12, 20, 9));
    KelvraDateTimeWheel wheel(m_clock);
    wheel.setDate(at(2025, 12, 31, 10));
    wheel.show();
    const QStringList before = wheel.column(QStringLiteral("day"))->scrollColumn()->titles();
    QCOMPARE(before.first(), QStringLiteral("9月21日"));
    QVERIFY(before.contains(QStringLiteral("12月31日")));
    wheel.hide();
    m_clock.set(at(2026, 1, 2, 9));
    wheel.show();
    const QStringList after = wheel.column(QStringLiteral("day"))->scrollColumn()->titles();
    QCOMPARE(after.first(), QStringLiteral("25年10月4日"));
    QVERIFY(after.contains(QStringLiteral("25年12月31日")));
    // The new window changes the rows and titles but leaves the chosen date as it was.
    QCOMPARE(wheel.date(), at(2025, 12, 31, 10));
}

void tst_KelvraDateTimeWheel::unbuildableWallTimeWritesNothing()
{
    // 14 April 1991, 02:00 → 03:00: 02:30 does not exist in Shanghai.
    const QDateTime date = at(1991, 4, 14, 1, 30);
    // Confirms that the starting time lies before the change of clocks, which the two picks below
    // rely on.
    QCOMPARE(date.offsetFromUtc(), 8 * 3600);
    const KelvraDateTimeWheelModel model(false, date, std::nullopt, true, m_clock);
    // Hour 2 with the kept minutes would be 02:30, which was skipped. The pick is refused, not
    // shifted to a nearby time.
    QVERIFY(!model.pick(QStringLiteral("hour"), 2));
    // Hour 4 does exist, after the change, and must read 04:30 on the wall clock in spite of the
    // new offset.
    QCOMPARE(model.pick(QStringLiteral("hour"), 4)->toTimeZone(shanghai).time(), QTime(4, 30));
}

// Four picks that write nothing: a row past the last minute, a negative row, the minute already
// chosen, and a column this mode does not have. The start has no seconds, so picking minute 30
// gives exactly the same date.
void tst_KelvraDateTimeWheel::pickOutsideOrEqualWritesNothing()
{
    const KelvraDateTimeWheelModel model(false, at(2025, 3, 7, 10, 30), std::nullopt, true,
                                         m_clock);
    QVERIFY(!model.pick(QStringLiteral("minute"), 60));
    QVERIFY(!model.pick(QStringLiteral("minute"), -1));
    QVERIFY(!model.pick(QStringLiteral("minute"), 30));
    QVERIFY(!model.pick(QStringLiteral("finance-year"), 3));
}

void tst_KelvraDateTimeWheel::settledColumnWritesTheDate()
{
    KelvraDateTimeWheel wheel(m_clock);
    wheel.setDateColumns(true);
    wheel.setDate(at(2025, 1, 31, 10, 30));
    wheel.show();
    QSignalSpy changes(&wheel, &KelvraDateTimeWheel::dateChanged);
    MacWheelColumn *month = wheel.column(QStringLiteral("finance-month"));
    // February stands one row below the band.
    QTest::mouseClick(month->scrollColumn(), Qt::LeftButton, {}, QPoint(40, 72 + 36 + 10));
    // Read straight after the click with no wait, so the column has to settle within the click
    // itself.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(wheel.date(), at(2025, 2, 28, 10, 30));
    // One pick has two effects: the date falls back from the 31st to the 28th, and the day column
    // is rebuilt from 31 rows to 28.
    QCOMPARE(wheel.column(QStringLiteral("finance-day"))->scrollColumn()->titles().size(), 28);
    // Clicking the centred row writes nothing.
    QTest::mouseClick(month->scrollColumn(), Qt::LeftButton, {}, QPoint(40, 90));
    QCOMPARE(changes.count(), 1);
}

void tst_KelvraDateTimeWheel::deadlinePopoverReportsEachChange()
{
    auto *content
        = new KelvraDeadlinePopover(false, at(2025, 3, 7, 10, 30), std::nullopt, true, m_clock);
    QSignalSpy changes(content, &KelvraDeadlinePopover::changed);
    KelvraAnchoredPopover popover(content);
    popover.popup(QRect(100, 100, 80, 24));
    QVERIFY(popover.isVisible());
    // Building the content and opening the popover must not look like a change made by the user.
    QCOMPARE(changes.count(), 0);
    // The wheel's own 260 × 180 with 32 px added in both directions.
    QCOMPARE(popover.size(), QSize(260 + 32, 180 + 32));

    // Fetched once and used for all three signals, so the column's model has to survive the redraw
    // that follows a change.
    WheelScrollModel *minutes
        = content->picker()->column(QStringLiteral("minute"))->scrollColumn()->model();
    emit minutes->settled(45);
    // Settling on 45 again gives the date already held, so three signals make two reports.
    emit minutes->settled(45);
    emit minutes->settled(50);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(0).first().toDateTime(), at(2025, 3, 7, 10, 45));
    QCOMPARE(changes.at(1).first().toDateTime(), at(2025, 3, 7, 10, 50));
    // A date set by code moves the wheel without being reported back to that code.
    content->setDate(at(2025, 3, 9, 8, 0));
    QCOMPARE(changes.count(), 2);
}

QTEST_MAIN(tst_KelvraDateTimeWheel)
#include "tst_KelvraDateTimeWheel.moc"
