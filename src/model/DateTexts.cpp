#include "DateTexts.h"

#include "Clock.h"
#include "Localizer.h"
#include "ShanghaiCalendar.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace {

struct LocalizedDateKey
{
    qint64 instant;
    QString patternKey;
    int language;
    int script;
    int territory;
    bool operator==(const LocalizedDateKey &) const = default;
};

size_t qHash(const LocalizedDateKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.instant, key.patternKey, key.language, key.script, key.territory);
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Writes `pattern` for a day and time as QLocale writes it with ASCII digits, when the pattern
// holds no more than years of two or four digits, months, days, hours (0-23) and minutes, with
// or without their leading zero, and quoted or other text; nothing for any other pattern. Much
// cheaper than QLocale's formatting, which a refresh asks for once for each instant it has not
// written before.
std::optional<QString> numericDateText(const QDate &day, const QTime &time, QStringView pattern)
{
    QString text;
    text.reserve(pattern.size() + 8);
    const auto number = [&text](int value, qsizetype width) {
        if (width == 2 && value < 10)
            text += QLatin1Char('0');
        text += QString::number(value);
    };
    for (qsizetype at = 0; at < pattern.size();) {
        const QChar c = pattern.at(at);
        if (c == QLatin1Char('\'')) {
            // A quoted run; '' within or alone is one quote.
            qsizetype end = at + 1;
            if (end < pattern.size() && pattern.at(end) == QLatin1Char('\'')) {
                text += QLatin1Char('\'');
                at = end + 1;
                continue;
            }
            for (;;) {
                if (end >= pattern.size())
                    return std::nullopt;
                if (pattern.at(end) == QLatin1Char('\'')) {
                    if (end + 1 < pattern.size() && pattern.at(end + 1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        end += 2;
                        continue;
                    }
                    break;
                }
                text += pattern.at(end++);
            }
            at = end + 1;
            continue;
        }
        if (!isAsciiLetter(c.unicode())) {
            text += c;
            ++at;
            continue;
        }
        qsizetype run = 1;
        while (at + run < pattern.size() && pattern.at(at + run) == c)
            ++run;
        // A year of two or four digits; any other field of one or two.
        if (c == QLatin1Char('y')) {
            if (run != 2 && !(run == 4 && day.year() >= 1000))
                return std::nullopt;
            number(run == 2 ? day.year() % 100 : day.year(), 2);
            at += run;
            continue;
        }
        const std::pair<char16_t, int> fields[] {
            {u'M', day.month()}, {u'd', day.day()}, {u'H', time.hour()}, {u'm', time.minute()}};
        const auto field = std::find_if(std::begin(fields), std::end(fields),
                                        [c](const auto &entry) { return entry.first == c; });
        if (field == std::end(fields) || run > 2)
            return std::nullopt;
        number(field->second, run);
        at += run;
    }
    return text;
}

// The date in Shanghai written in `pattern` in `locale`: by numericDateText when both allow
// (ASCII digits, an instant of the zone's fixed era), else by QLocale.
QString shanghaiText(const QDateTime &date, const QString &pattern, const QLocale &locale)
{
    if (locale.zeroDigit() == QLatin1String("0")) {
        const std::optional<std::pair<QDate, QTime>> local = ShanghaiCalendar::fixedEraLocal(date);
        if (local && local->first.year() >= 1) {
            if (std::optional<QString> text = numericDateText(local->first, local->second, pattern))
                return *std::move(text);
        }
    }
    return locale.toString(date.toTimeZone(ShanghaiCalendar::timeZone()), pattern);
}

} // namespace

QString DateTexts::formatShanghaiDate(const QDateTime &date, const QString &pattern)
{
    if (!date.isValid())
        return {};
    // The text depends only on the instant and the pattern; a refresh maps the same record
    // dates again and again, and the zone conversion is the costly part.
    constexpr qsizetype maximumRemembered = 1 << 16;
    thread_local QHash<std::pair<qint64, QString>, QString> remembered;
    const std::pair<qint64, QString> key(date.toMSecsSinceEpoch(), pattern);
    const auto found = remembered.constFind(key);
    if (found != remembered.cend())
        return *found;
    const QString text = shanghaiText(date, pattern, QLocale::c());
    if (remembered.size() >= maximumRemembered)
        remembered.clear();
    remembered.insert(key, text);
    return text;
}

QString DateTexts::formatLocalizedDate(const QDateTime &date, const QString &patternKey,
                                       const QLocale &locale)
{
    if (!date.isValid())
        return {};
    // Remembered per instant, pattern and locale, as the fixed patterns above are; the
    // translation bundles are embedded and never change.
    constexpr qsizetype maximumRemembered = 1 << 16;
    thread_local QHash<LocalizedDateKey, QString> remembered;
    const LocalizedDateKey key {date.toMSecsSinceEpoch(), patternKey, int(locale.language()),
                                int(locale.script()), int(locale.territory())};
    const auto found = remembered.constFind(key);
    if (found != remembered.cend())
        return *found;
    const QString text = shanghaiText(date, Localizer::text(patternKey, locale), locale);
    if (remembered.size() >= maximumRemembered)
        remembered.clear();
    remembered.insert(key, text);
    return text;
}

QString DateTexts::formatLocalizedDay(const QDate &day, const QString &patternKey,
                                      const QLocale &locale)
{
    if (!day.isValid())
        return {};
    return locale.toString(day, Localizer::text(patternKey, locale));
}

QString DateTexts::relativeDateTimeText(const QDateTime &date, const QLocale &locale, bool relative,
                                        const Clock &clock)
{
    if (!date.isValid())
        return {};
    // Asked of every task of a list: the day and today are worked out once.
    const QDate day = ShanghaiCalendar::localDate(date);
    const QDate today = ShanghaiCalendar::localDate(clock.now());
    if (relative) {
        if (day == today)
            return formatLocalizedDate(date, QT_TRANSLATE_NOOP("Kelvra", "'今天' HH:mm"), locale);
        if (day == today.addDays(-1))
            return formatLocalizedDate(date, QT_TRANSLATE_NOOP("Kelvra", "'昨天' HH:mm"), locale);
    }
    const QString key = day.year() == today.year()
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "M月d日 HH:mm"))
        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yy年M月d日 HH:mm"));
    return formatLocalizedDate(date, key, locale);
}

QString DateTexts::chineseRelativeDateTimeText(const QDateTime &date, const Clock &clock)
{
    static const QLocale chinese(QStringLiteral("zh-Hans"));
    return relativeDateTimeText(date, chinese, true, clock);
}

QString DateTexts::shortDateText(const QDateTime &date, const QLocale &locale, const Clock &clock)
{
    const QString key = ShanghaiCalendar::isInCurrentYear(date, clock)
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "M月d日"))
        : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yy年M月d日"));
    return formatLocalizedDate(date, key, locale);
}

std::optional<QDateTime> DateTexts::parseDateText(const QString &text, const QTimeZone &zone,
                                                  const Clock &clock)
{
    const QDate today = clock.now().toTimeZone(zone).date();
    if (text == QStringLiteral("今天"))
        return today.startOfDay(zone);

    struct Format
    {
        const char *pattern;
        bool hasYear;
    };
    static constexpr Format formats[] = {
        {"yyyy.MM.dd HH:mm", true}, {"yyyy.MM.dd", true}, {"MM.dd HH:mm", false}, {"MM.dd", false}};
    for (const Format &format : formats) {
        // A text without a year is read in the current year, so 02.29 needs a leap year.
        const QString pattern = format.hasYear
            ? QString::fromLatin1(format.pattern)
            : QStringLiteral("yyyy.") + QLatin1String(format.pattern);
        const QString input
            = format.hasYear ? text : QString::number(today.year()) + QLatin1Char('.') + text;
        const QDateTime read = QDateTime::fromString(input, pattern);
        if (!read.isValid())
            continue;
        const QDateTime zoned(read.date(), read.time(), zone);
        if (zoned.isValid())
            return zoned;
        return std::nullopt;
    }
    return std::nullopt;
}

QDateTime DateTexts::startOfMonth(const QDateTime &date, const QTimeZone &zone)
{
    if (!date.isValid())
        return {};
    const QDate day = date.toTimeZone(zone).date();
    const QDateTime first = QDate(day.year(), day.month(), 1).startOfDay(zone);
    return first.isValid() ? first : day.startOfDay(zone);
}
