#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The texts of the home greeting: the word by the machine's hour and the line with the
// Shanghai weekday and the number of today's to-do items.
class HomeGreeting
{
public:
    // Key: 5–10 "早上好", 11–12 "中午好", 13–17 "下午好", else "晚上好".
    static QString greetingWordKey(int hour);
    // In the machine's own time zone.
    static QString greetingWordKey(const QDateTime &now);
    // "EEE" of the date in Asia/Shanghai, in the locale.
    static QString shortWeekdayText(const QDateTime &date, const QLocale &locale);
    static QString greetingLine(const QDateTime &date, qsizetype todoCount, const QLocale &locale);
};
