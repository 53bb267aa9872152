#pragma once

#include <optional>

class Clock;
class QDate;
class QDateTime;
class QLocale;
class QString;
class QTimeZone;

// Turns dates into texts in the Shanghai zone, and reads the short date texts back.
class DateTexts
{
public:
    // Fixed pattern for machine-like texts ("yyyy.MM.dd", "MM.dd", "MM-dd HH:mm"); C locale.
    static QString formatShanghaiDate(const QDateTime &date, const QString &pattern);
    // The pattern is a localization key, looked up in the locale's bundle.
    static QString formatLocalizedDate(const QDateTime &date, const QString &patternKey,
                                       const QLocale &locale);
    // A calendar day (a year, a month or a day of it) in the locale's pattern for the key.
    static QString formatLocalizedDay(const QDate &day, const QString &patternKey,
                                      const QLocale &locale);

    // Today/yesterday forms when `relative` is set, else month and day (with the year when it
    // differs from now); always ends in hours and minutes.
    static QString relativeDateTimeText(const QDateTime &date, const QLocale &locale, bool relative,
                                        const Clock &clock);
    // The relative text in Simplified Chinese, as stored on tasks.
    static QString chineseRelativeDateTimeText(const QDateTime &date, const Clock &clock);
    // Month and day, with a two-digit year when the date lies in another year.
    static QString shortDateText(const QDateTime &date, const QLocale &locale, const Clock &clock);

    // "今天", "yyyy.MM.dd HH:mm", "yyyy.MM.dd", "MM.dd HH:mm" or "MM.dd" in the given zone;
    // texts without a year take the current year.
    static std::optional<QDateTime> parseDateText(const QString &text, const QTimeZone &zone,
                                                  const Clock &clock);
    // The first instant of the date's month in the zone.
    static QDateTime startOfMonth(const QDateTime &date, const QTimeZone &zone);
};
