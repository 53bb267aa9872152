/*
 * Supplies the greeting's translation keys, chosen by hour, and its finished line of weekday and
 * task count.
 */
#include "HomeGreeting.h"

#include "Localizer.h"
#include "ShanghaiCalendar.h"

#include <QCoreApplication>

QString HomeGreeting::greetingWordKey(int hour)
{
    if (hour >= 5 && hour <= 10)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "早上好"));
    if (hour == 11 || hour == 12)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "中午好"));
    if (hour >= 13 && hour <= 17)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "下午好"));
    // Reached for 18 to 23 and for 0 to 4: 4:59 still gets the evening word, 5:00 the morning one.
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "晚上好"));
}

QString HomeGreeting::greetingWordKey(const QDateTime &now)
{
    return greetingWordKey(now.toLocalTime().time().hour());
}

QString HomeGreeting::shortWeekdayText(const QDateTime &date, const QLocale &locale)
{
    // The zone changes before formatting: 20:00 UTC on Monday is 04:00 on Tuesday in Shanghai, so
    // Tuesday is shown.
    return locale.toString(date.toTimeZone(ShanghaiCalendar::timeZone()), QStringLiteral("ddd"));
}

QString HomeGreeting::greetingLine(const QDateTime &date, qsizetype todoCount,
                                   const QLocale &locale)
{
    // The entry's form follows the count: one task, two tasks.
    return Localizer::pluralForm(
               QStringLiteral(QT_TRANSLATE_N_NOOP("Kelvra", "今天 %1，你一共有 %2 条任务。")),
               todoCount, locale)
        .arg(shortWeekdayText(date, locale))
        .arg(todoCount);
}
