/*
 * Answers for the interface locale and fills the placeholders of translated formats;
 * countFormatted() picks the plural form first and hands it to formatted().
 */
#include "KitLocale.h"

#include "AppLanguage.h"
#include "Localizer.h"

#include <QLocale>

QLocale KitLocale::current()
{
    return currentAppLocale();
}

bool KitLocale::isBareEnglish(const QLocale &locale)
{
    return locale.bcp47Name() == QLatin1String("en");
}

QString KitLocale::formatted(const QString &format, const QStringList &arguments)
{
    static const QLatin1String placeholders[]
        = {QLatin1String("%lld"), QLatin1String("%@"), QLatin1String("%d")};
    QString result;
    qsizetype next = 0;
    // Only the format is scanned, never the result: "%@ of %d" with the arguments "a%d" and "3"
    // gives "a%d of 3".
    for (qsizetype i = 0; i < format.size();) {
        bool matched = false;
        for (const QLatin1String &placeholder : placeholders) {
            if (QStringView(format).mid(i).startsWith(placeholder)) {
                // A placeholder beyond the last argument becomes empty text, and arguments left
                // over are ignored.
                result += next < arguments.size() ? arguments.at(next) : QString();
                ++next;
                i += placeholder.size();
                matched = true;
                break;
            }
        }
        if (!matched)
            result += format.at(i++);
    }
    return result;
}

QString KitLocale::countFormatted(const char *key, qint64 count, const QStringList &arguments)
{
    return countFormatted(QString::fromUtf8(key), count, arguments, currentAppLocale());
}

QString KitLocale::countFormatted(const QString &key, qint64 count, const QStringList &arguments,
                                  const QLocale &locale)
{
    return formatted(Localizer::pluralForm(key, count, locale), arguments);
}
