/*
 * Checks how ArchiveDateSpan turns taps on days into a date range, which instants that range
 * contains and how its filter title reads. The tests feed dates through pickDay and then look at
 * start, end and pickingEnd. Days are Shanghai days throughout: a tap at any hour is stored as the
 * midnight that begins its day there, and an instant given in UTC is judged by its Shanghai date.
 */
#include "ArchiveDateSpan.h"
#include "FixedClock.h"

#include <QLocale>
#include <QTest>
#include <QTimeZone>

namespace {

const QTimeZone shanghai("Asia/Shanghai");

QDateTime at(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), shanghai);
}

} // namespace

class tst_ArchiveDateSpan : public QObject
{
    Q_OBJECT

private slots:
    void tapSequences_data();
    void tapSequences();
    void containsBothBoundsWholeDays_data();
    void containsBothBoundsWholeDays();
    void emptySpanContainsNothing();
    void storesShanghaiMidnights();
    void invalidDateChangesNothing();
    void filterTitles_data();
    void filterTitles();
};

// A first tap sets start and end to the same day and waits for the second. A second tap on another
// day completes the range in calendar order; on the same day it clears it. An invalid QDate in the
// expected columns means the bound is unset.
void tst_ArchiveDateSpan::tapSequences_data()
{
    QTest::addColumn<QList<QDate>>("taps");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("pickingEnd");

    const QDate a(2025, 3, 9), b(2025, 3, 5), c(2025, 3, 20);
    QTest::newRow("first tap picks the day") << QList<QDate> {a} << a << a << true;
    QTest::newRow("same day twice clears") << QList<QDate> {a, a} << QDate() << QDate() << false;
    QTest::newRow("later then earlier orders the range") << QList<QDate> {a, b} << b << a << false;
    QTest::newRow("earlier then later") << QList<QDate> {b, a} << b << a << false;
    // The third tap falls on the 9th, which is already the end of the range. It neither clears nor
    // shortens the range but begins a new one, waiting for its end again.
    QTest::newRow("tap inside a completed range starts anew")
        << QList<QDate> {b, a, a} << a << a << true;
    QTest::newRow("tap outside a completed range starts anew")
        << QList<QDate> {b, a, c} << c << c << true;
    // The third tap leaves the 20th as a half-picked day, so the fourth on that day clears, just
    // as it does at the beginning.
    QTest::newRow("new single day then the same clears")
        << QList<QDate> {b, a, c, c} << QDate() << QDate() << false;
}

void tst_ArchiveDateSpan::tapSequences()
{
    QFETCH(QList<QDate>, taps);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, pickingEnd);

    ArchiveDateSpan span;
    // Taps come at 15:42, while midnights are expected below, so a time of day that slipped
    // through would be noticed.
    for (const QDate &tap : taps)
        span.pickDay(QDateTime(tap, QTime(15, 42), shanghai));
    QCOMPARE(span.start.has_value(), start.isValid());
    QCOMPARE(span.end.has_value(), end.isValid());
    // The bounds are read only where the row expects them. The checks above have by then returned
    // if an expected one is missing.
    if (start.isValid()) {
        QCOMPARE(*span.start, start.startOfDay(shanghai));
        QCOMPARE(*span.end, end.startOfDay(shanghai));
    }
    QCOMPARE(span.pickingEnd, pickingEnd);
}

// The range runs from 5 to 9 March 2025, both days whole. In the last row 15:30 UTC is 23:30 in
// Shanghai, half an hour before the range ends.
void tst_ArchiveDateSpan::containsBothBoundsWholeDays_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<bool>("contained");

    QTest::newRow("first day at midnight") << at(2025, 3, 5) << true;
    QTest::newRow("last day at 23:59") << at(2025, 3, 9, 23, 59) << true;
    QTest::newRow("midnight after the last day") << at(2025, 3, 10) << false;
    QTest::newRow("day before") << at(2025, 3, 4, 23, 59) << false;
    // 16:30 UTC on the 9th is already the 10th in Shanghai.
    QTest::newRow("utc instant on the next Shanghai day")
        << QDateTime(QDate(2025, 3, 9), QTime(16, 30), QTimeZone::utc()) << false;
    QTest::newRow("utc instant still on the last Shanghai day")
        << QDateTime(QDate(2025, 3, 9), QTime(15, 30), QTimeZone::utc()) << true;
}

void tst_ArchiveDateSpan::containsBothBoundsWholeDays()
{
    QFETCH(QDateTime, date);
    QFETCH(bool, contained);

    ArchiveDateSpan span;
    // The later day is tapped first, at 08:00. The 9th must still count up to 23:59, so neither
    // the order nor the hour of the taps may limit the range.
    span.pickDay(at(2025, 3, 9, 8));
    span.pickDay(at(2025, 3, 5, 20));
    QCOMPARE(span.contains(date), contained);
}

void tst_ArchiveDateSpan::emptySpanContainsNothing()
{
    const ArchiveDateSpan span;
    QVERIFY(!span.contains(at(2025, 3, 5)));
    QVERIFY(!span.lowerDate());
    QVERIFY(!span.upperDate());
}

void tst_ArchiveDateSpan::storesShanghaiMidnights()
{
    // 20:00 UTC on 1 March is 04:00 on 2 March in Shanghai.
    ArchiveDateSpan span;
    span.pickDay(QDateTime(QDate(2025, 3, 1), QTime(20, 0), QTimeZone::utc()));
    QCOMPARE(*span.start, at(2025, 3, 2));
    // Midnight in Shanghai is 16:00 UTC of the day before. Reading the time in UTC pins down the
    // stored instant, apart from the zone it is shown in.
    QCOMPARE(span.start->toTimeZone(QTimeZone::utc()).time(), QTime(16, 0));
}

void tst_ArchiveDateSpan::invalidDateChangesNothing()
{
    ArchiveDateSpan span;
    span.pickDay(at(2025, 3, 5));
    // Taken while the end is still to be picked. An invalid date must count neither as the second
    // tap nor as a clearing one, so the span has to stay equal to this copy.
    const ArchiveDateSpan before = span;
    span.pickDay(QDateTime());
    QCOMPARE(span, before);
    QVERIFY(!span.contains(QDateTime()));
}

// A bound carries its two-digit year only when it lies outside the clock's year, 2025 here. In the
// last row that puts 24年 before the start and no year before the end.
void tst_ArchiveDateSpan::filterTitles_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("second");
    QTest::addColumn<QString>("title");

    QTest::newRow("empty") << QDate() << QDate() << QStringLiteral("全部日期");
    QTest::newRow("single day") << QDate(2025, 3, 5) << QDate() << QStringLiteral("3月5日");
    QTest::newRow("range in the current year")
        << QDate(2025, 3, 9) << QDate(2025, 3, 5) << QStringLiteral("3月5日–3月9日");
    QTest::newRow("range from last year")
        << QDate(2024, 12, 30) << QDate(2025, 1, 2) << QStringLiteral("24年12月30日–1月2日");
}

void tst_ArchiveDateSpan::filterTitles()
{
    QFETCH(QDate, first);
    QFETCH(QDate, second);
    QFETCH(QString, title);

    const FixedClock clock(at(2025, 6, 1, 12));
    ArchiveDateSpan span;
    // An invalid date means no tap: the "empty" row taps nothing, and "single day" taps once and
    // so gets a title without a dash.
    if (first.isValid())
        span.pickDay(first.startOfDay(shanghai));
    if (second.isValid())
        span.pickDay(second.startOfDay(shanghai));
    QCOMPARE(span.filterTitle(QLocale(QStringLiteral("zh-Hans")), clock), title);
}

QTEST_GUILESS_MAIN(tst_ArchiveDateSpan)
#include "tst_ArchiveDateSpan.moc"
