/*
 * Checks that days, months and date texts follow Shanghai's clock whatever zone the machine runs
 * in. Inputs are fixed instants, given in Shanghai time or in UTC, and "now" comes from a
 * FixedClock passed into the call, so the real time plays no part. QtTest runs the private slots
 * in the order they are declared, and a slot with a _data partner runs once for each row the
 * partner adds. The later slots take their expected values from QLocale and the zone database
 * instead of writing them out.
 */
#include "DateTexts.h"
#include "FixedClock.h"
#include "Localizer.h"
#include "ShanghaiCalendar.h"
#include "ShanghaiTime.h"

#include <QLocale>
#include <QtTest>

class tst_ShanghaiCalendar : public QObject
{
    Q_OBJECT

private slots:
    // Runs ahead of the date checks, which can tell Shanghai's day from the machine's day just
    // when the two zones differ. A machine that ignored the requested zone would weaken those
    // checks without failing them. The failure message is the zone id the machine reports.
    void machineZoneIsTheOneRequested()
    {
        QVERIFY2(machineZoneFollowsEnvironment(), qPrintable(QTimeZone::systemTimeZoneId()));
    }

    void dayBoundaries()
    {
        // 00:30 in Shanghai is still the previous evening in UTC and in Los Angeles.
        const FixedClock clock(shanghai(2026, 3, 1, 0, 30));
        // In UTC this instant is 16:30 on 28 February, so a start of day taken from a UTC
        // machine's date would land a day early.
        QCOMPARE(ShanghaiCalendar::startOfToday(clock), shanghai(2026, 3, 1));
        QCOMPARE(ShanghaiCalendar::startOfTomorrow(clock), shanghai(2026, 3, 2));
        QCOMPARE(ShanghaiCalendar::startOfYesterday(clock), shanghai(2026, 2, 28));
    }

    void dueByToday_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("expected");
        QTest::newRow("23:59 today") << shanghai(2026, 5, 10, 23, 59) << true;
        // One minute after the row above and already outside. In UTC it is 16:00 on the 10th, so a
        // rule on a UTC machine's day would still call it due.
        QTest::newRow("00:00 tomorrow") << shanghai(2026, 5, 11, 0, 0) << false;
        QTest::newRow("last week") << shanghai(2026, 5, 3, 9, 0) << true;
        QTest::newRow("invalid") << QDateTime() << false;
    }
    void dueByToday()
    {
        QFETCH(QDateTime, due);
        QFETCH(bool, expected);
        // 22:00 in Shanghai: in UTC and Los Angeles the machine's date is still the 10th or
        // earlier, so a rule on the machine's day would disagree.
        const FixedClock clock(shanghai(2026, 5, 10, 22, 0));
        QCOMPARE(ShanghaiCalendar::isDueByToday(due, clock), expected);
    }

    // Lateness counts calendar days, not hours. With the clock at 00:05 on the 10th, 00:00 on the
    // 9th lies 24 hours 5 minutes back and is one day late; 23:59 on the 8th is a single minute
    // earlier and is two days late.
    void atLeastTwoDaysLate_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yesterday 00:00") << shanghai(2026, 5, 9, 0, 0) << false;
        QTest::newRow("day before yesterday 23:59") << shanghai(2026, 5, 8, 23, 59) << true;
        QTest::newRow("today") << shanghai(2026, 5, 10, 1, 0) << false;
        QTest::newRow("invalid") << QDateTime() << false;
    }
    void atLeastTwoDaysLate()
    {
        QFETCH(QDateTime, due);
        QFETCH(bool, expected);
        const FixedClock clock(shanghai(2026, 5, 10, 0, 5));
        QCOMPARE(ShanghaiCalendar::isAtLeastTwoDaysLate(due, clock), expected);
    }

    void monthDayCode_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("code");
        QTest::newRow("December 9") << shanghai(2025, 12, 9, 12) << "1209";
        QTest::newRow("January 1 just after midnight") << shanghai(2026, 1, 1, 0, 1) << "0101";
        QTest::newRow("23:30 UTC is the next day")
            << QDateTime(QDate(2026, 1, 8), QTime(23, 30), Qt::UTC) << "0109";
        // An invalid date still yields a code, the same one as 1 January, so a caller that must
        // tell them apart has to test the date first.
        QTest::newRow("invalid counts as 1") << QDateTime() << "0101";
    }
    void monthDayCode()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, code);
        QCOMPARE(ShanghaiCalendar::monthDayCode(date), code);
    }

    void dayAndMonthDifferences()
    {
        // These are 24 hours 20 minutes apart, but two midnights lie between them, so the
        // difference is 2. Dividing the elapsed time by 24 hours would give 1.
        QCOMPARE(ShanghaiCalendar::dayDifference(shanghai(2026, 2, 27, 23, 50),
                                                 shanghai(2026, 3, 1, 0, 10)),
                 2);
        // A month is complete when its day comes round again, or at the end of a month too short
        // to have that day: 31 January to 28 February is 1, while 15 January to 14 February, one
        // day short, is 0.
        QCOMPARE(ShanghaiCalendar::monthDifference(shanghai(2026, 1, 31), shanghai(2026, 2, 28)),
                 1);
        QCOMPARE(ShanghaiCalendar::monthDifference(shanghai(2026, 1, 15), shanghai(2026, 2, 14)),
                 0);
        QCOMPARE(ShanghaiCalendar::monthDifference(shanghai(2025, 11, 15), shanghai(2026, 2, 15)),
                 3);
    }

    void relativeDateTimeText_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<QString>("text");
        // Now: 2026-01-01 00:30 in Shanghai, still 2025 in UTC and Los Angeles.
        QTest::newRow("today") << shanghai(2026, 1, 1, 0, 10) << true << "今天 00:10";
        QTest::newRow("yesterday evening") << shanghai(2025, 12, 31, 21, 5) << true << "昨天 21:05";
        // Same instant as the row above. Without the flag the word gives way to a date, and since
        // the clock stands in 2026 a date in 2025 carries its two-digit year.
        QTest::newRow("yesterday, flag unset")
            << shanghai(2025, 12, 31, 21, 5) << false << "25年12月31日 21:05";
        // Tomorrow has no word of its own, so the flag changes nothing here.
        QTest::newRow("tomorrow falls through")
            << shanghai(2026, 1, 2, 8, 0) << true << "1月2日 08:00";
        QTest::newRow("earlier this year") << shanghai(2026, 1, 1, 0, 0) << false << "1月1日 00:00";
        QTest::newRow("no date") << QDateTime() << true << QString();
    }
    void relativeDateTimeText()
    {
        QFETCH(QDateTime, date);
        QFETCH(bool, relative);
        QFETCH(QString, text);
        const FixedClock clock(shanghai(2026, 1, 1, 0, 30));
        QCOMPARE(DateTexts::relativeDateTimeText(date, QLocale(QStringLiteral("zh-Hans")), relative,
                                                 clock),
                 text);
    }

    void previousYearInNewYear()
    {
        // The year is shown by calendar year, not by distance: 31 December is nine weeks before
        // this clock and carries its year, while 7 March, in the clock's own year, goes without.
        const FixedClock clock(shanghai(2026, 3, 4, 9, 0));
        QCOMPARE(DateTexts::chineseRelativeDateTimeText(shanghai(2025, 12, 31, 23, 10), clock),
                 QStringLiteral("25年12月31日 23:10"));
        QCOMPARE(DateTexts::shortDateText(shanghai(2025, 12, 31, 23, 10),
                                          QLocale(QStringLiteral("zh-Hans")), clock),
                 QStringLiteral("25年12月31日"));
        QCOMPARE(DateTexts::shortDateText(shanghai(2026, 3, 7, 0, 5),
                                          QLocale(QStringLiteral("zh-Hans")), clock),
                 QStringLiteral("3月7日"));
    }

    void fixedPatternsUseShanghai()
    {
        const QDateTime date(QDate(2026, 3, 6), QTime(16, 30), Qt::UTC);
        QCOMPARE(DateTexts::formatShanghaiDate(date, QStringLiteral("yyyy.MM.dd")),
                 QStringLiteral("2026.03.07"));
        QCOMPARE(DateTexts::formatShanghaiDate(date, QStringLiteral("MM-dd HH:mm")),
                 QStringLiteral("03-07 00:30"));
        QCOMPARE(DateTexts::formatShanghaiDate(QDateTime(), QStringLiteral("MM.dd")), QString());
    }

    // Patterns of digits are written without QLocale, and read exactly as QLocale writes them;
    // anything else, and dates before the zone's last change, are still QLocale's.
    void datePatternsWriteAsQLocale_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("locale");
        // Beside plain digit fields stand the harder cases: '' for a quote mark, a quote left
        // open, a month name (MMM), a run of three y, a twelve-hour clock (ap) and the zone (t).
        // With 6 dates and 3 locales these 15 patterns make 270 rows.
        const QStringList patterns {
            "'今天' HH:mm", "'昨天' HH:mm", "M月d日 HH:mm", "yy年M月d日 HH:mm",
            "yyyy.MM.dd",   "MM-dd HH:mm",  "H:m",          "'it''s' d",
            "'' yy ''",     "MMM d",        "yyy",          "h:mm ap",
            "HH:mm:ss",     "'open",        "d日 t"};
        const QList<std::pair<const char *, QDateTime>> dates {
            {"new year's midnight", shanghai(2026, 1, 1, 0, 0)},
            {"single digits", shanghai(2009, 3, 5, 7, 8)},
            {"last minute of a year, seconds in it", shanghai(2025, 12, 31, 23, 59, 59)},
            {"given in UTC", QDateTime(QDate(2026, 3, 6), QTime(16, 30), Qt::UTC)},
            {"before the last change of the zone", shanghai(1988, 6, 1, 12, 0)},
            {"far ahead", shanghai(2399, 12, 31, 23, 0)}};
        for (const auto &[name, date] : dates) {
            for (const QString &pattern : patterns) {
                // QLocale writes ar_EG numbers in Arabic-Indic digits, so text assembled from 0 to
                // 9 regardless of locale would differ there.
                for (const char *locale : {"zh-Hans", "en_US", "ar_EG"})
                    QTest::addRow("%s, %s, %s", name, qPrintable(pattern), locale)
                        << date << pattern << QString::fromLatin1(locale);
            }
        }
    }
    void datePatternsWriteAsQLocale()
    {
        QFETCH(QDateTime, date);
        QFETCH(QString, pattern);
        QFETCH(QString, locale);
        // QLocale formats a QDateTime in the zone it carries, so the expected side has to be moved
        // to Shanghai first; the functions under test get the date as given.
        const QDateTime inShanghai = date.toTimeZone(ShanghaiCalendar::timeZone());
        // The pattern of a key is its bundle's entry, or the key itself where no bundle holds it.
        QCOMPARE(DateTexts::formatLocalizedDate(date, pattern, QLocale(locale)),
                 QLocale(locale).toString(inShanghai, Localizer::text(pattern, QLocale(locale))));
        QCOMPARE(DateTexts::formatShanghaiDate(date, pattern),
                 QLocale::c().toString(inShanghai, pattern));
    }

    void parseDateText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("full") << "2025.11.03 14:20" << shanghai(2025, 11, 3, 14, 20);
        QTest::newRow("day") << "2025.11.03" << shanghai(2025, 11, 3);
        QTest::newRow("no year keeps time") << "03.07 09:15" << shanghai(2026, 3, 7, 9, 15);
        QTest::newRow("no year") << "03.07" << shanghai(2026, 3, 7);
        QTest::newRow("today") << "今天" << shanghai(2026, 5, 20);
        // The missing year comes from the clock. 2026 has no 29 February, so the text is refused
        // and not shifted to a neighbouring day.
        QTest::newRow("leap day in a common year") << "02.29" << QDateTime();
        QTest::newRow("garbage") << "2025-11-03" << QDateTime();
        QTest::newRow("trailing text") << "2025.11.03x" << QDateTime();
    }
    void parseDateText()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const FixedClock clock(shanghai(2026, 5, 20, 12, 0));
        const auto parsed
            = DateTexts::parseDateText(text, QTimeZone(QByteArrayLiteral("Asia/Shanghai")), clock);
        // An invalid expected date stands for "no value", so this comparison settles the refused
        // texts. The value is compared only if there is one, because dereferencing an empty
        // optional is undefined.
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed)
            QCOMPARE(*parsed, expected);
    }

    // Dates read by arithmetic after the zone's last change agree with the zone database,
    // across the 1991 end of summer time, midnights and dates before 1970.
    void calendarAgreesWithZoneDatabase_data()
    {
        QTest::addColumn<QDateTime>("instant");
        const QTimeZone utc(QByteArrayLiteral("UTC"));
        // The zone database keeps Shanghai on local mean time, +8:05:43, before 1901. 15:59 UTC is
        // therefore 00:04:43 on 2 June, where a flat eight hours would give 23:59 on 1 June.
        QTest::newRow("1900") << QDateTime(QDate(1900, 6, 1), QTime(15, 59), utc);
        QTest::newRow("1969 late evening") << QDateTime(QDate(1969, 12, 31), QTime(16, 0), utc);
        // Summer time puts Shanghai nine hours ahead: this is 00:30 on 2 July, and eight hours
        // would leave it on 1 July.
        QTest::newRow("1988 summer time") << QDateTime(QDate(1988, 7, 1), QTime(15, 30), utc);
        QTest::newRow("1991 just before the change")
            << QDateTime(QDate(1991, 9, 14), QTime(16, 59, 59), utc);
        QTest::newRow("1991 just after the change")
            << QDateTime(QDate(1991, 9, 14), QTime(17, 0, 1), utc);
        QTest::newRow("last second of a day")
            << QDateTime(QDate(2026, 3, 1), QTime(15, 59, 59), utc);
        QTest::newRow("midnight") << QDateTime(QDate(2026, 3, 1), QTime(16, 0), utc);
        QTest::newRow("leap day") << QDateTime(QDate(2028, 2, 29), QTime(2, 0), utc);
        QTest::newRow("2200") << QDateTime(QDate(2200, 12, 31), QTime(20, 0), utc);
        QTest::newRow("the last hours of 9999")
            << QDateTime(QDate(9999, 12, 31), QTime(20, 0), utc);
        QTest::newRow("the year 20000") << QDateTime(QDate(20000, 6, 1), QTime(20, 0), utc);
    }

    void calendarAgreesWithZoneDatabase()
    {
        QFETCH(QDateTime, instant);
        const QTimeZone zone(QByteArrayLiteral("Asia/Shanghai"));
        const QDate expected = instant.toTimeZone(zone).date();
        QCOMPARE(ShanghaiCalendar::localDate(instant), expected);
        QCOMPARE(ShanghaiCalendar::startOfDay(instant), expected.startOfDay(zone));
        // QDateTime equality compares instants and ignores the zone, so the comparison above would
        // pass for a result in UTC; the zone needs a check of its own.
        QCOMPARE(ShanghaiCalendar::startOfDay(instant).timeZone(), zone);
        // Days are added on the wall clock. From 01:59:59 on 15 September 1991, still summer time,
        // the same time a day later is 25 hours away; adding 24 hours would show 00:59:59.
        QCOMPARE(ShanghaiCalendar::addDays(instant, 1), instant.toTimeZone(zone).addDays(1));
        QCOMPARE(ShanghaiCalendar::addDays(instant, -400), instant.toTimeZone(zone).addDays(-400));
        QCOMPARE(ShanghaiCalendar::yearMonthDayCode(instant), expected.toString("yyyyMMdd"));
    }

    void startOfMonth()
    {
        const QTimeZone zone(QByteArrayLiteral("Asia/Shanghai"));
        // The expected midnight is still 28 February in UTC, so the month has to be cut in the
        // zone passed in.
        QCOMPARE(DateTexts::startOfMonth(shanghai(2026, 3, 31, 23, 59), zone),
                 shanghai(2026, 3, 1));
    }
};

QTEST_GUILESS_MAIN(tst_ShanghaiCalendar)
#include "tst_ShanghaiCalendar.moc"
