/*
 * Turns date text into a moment by trying a day word with a time, then a date with a year, then a
 * date without one. The forms share shanghaiDate(), which refuses impossible dates and times, so
 * matching digits alone is not enough.
 */
#include "RelativeDateText.h"

#include "Clock.h"
#include "ShanghaiCalendar.h"

#include <QRegularExpression>

namespace {

std::optional<int> number(const QString &text)
{
    bool ok = false;
    // A sign gets through here: "-5" reads as -5 and is refused later as an invalid time.
    const int value = text.toInt(&ok, 10);
    if (!ok || text.isEmpty())
        return std::nullopt;
    return value;
}

std::optional<QDateTime> shanghaiDate(int year, int month, int day, int hour, int minute)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime result(date, time, ShanghaiCalendar::timeZone());
    if (!result.isValid())
        return std::nullopt;
    return result;
}

} // namespace

std::optional<QDateTime> parseRelativeDateText(const QString &text, const Clock &clock)
{
    const QStringList pieces
        = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    static const QStringList dayWords
        = {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("前天")};
    const QDate today = ShanghaiCalendar::localDate(clock.now());
    // Once a day word leads two pieces, a bad time ends in none without trying the patterns.
    if (pieces.size() == 2 && dayWords.contains(pieces.first())) {
        const QStringList parts = pieces.at(1).split(QLatin1Char(':'));
        if (parts.size() != 2)
            return std::nullopt;
        const std::optional<int> hour = number(parts.at(0));
        const std::optional<int> minute = number(parts.at(1));
        if (!hour || !minute)
            return std::nullopt;
        // The word's place in the list is the number of days back: "前天" is at 2, so 10 May gives 8
        // May.
        const QDate day = today.addDays(-dayWords.indexOf(pieces.first()));
        return shanghaiDate(day.year(), day.month(), day.day(), *hour, *minute);
    }

    static const QRegularExpression withYear(
        QStringLiteral("^(\\d{2})年(\\d{1,2})月(\\d{1,2})日 (\\d{1,2}):(\\d{2})$"));
    static const QRegularExpression withoutYear(
        QStringLiteral("^(\\d{1,2})月(\\d{1,2})日 (\\d{1,2}):(\\d{2})$"));
    if (const QRegularExpressionMatch match = withYear.match(text); match.hasMatch()) {
        // Two-digit years fall in the century that keeps them at most 20 years ahead of now.
        int year = 2000 + match.captured(1).toInt();
        // In 2025, "45" stays 2045, while "46" becomes 1946.
        if (year > today.year() + 20)
            year -= 100;
        return shanghaiDate(year, match.captured(2).toInt(), match.captured(3).toInt(),
                            match.captured(4).toInt(), match.captured(5).toInt());
    }
    if (const QRegularExpressionMatch match = withoutYear.match(text); match.hasMatch()) {
        // "2月29日" gives none when the current year is not a leap year.
        return shanghaiDate(today.year(), match.captured(1).toInt(), match.captured(2).toInt(),
                            match.captured(3).toInt(), match.captured(4).toInt());
    }
    return std::nullopt;
}
