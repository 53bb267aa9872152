#pragma once

#include <QStringList>

class QLocale;

// The interface locale as the kit's views read it.
class KitLocale
{
public:
    // The locale of the stored interface language.
    static QLocale current();
    // The locale identifier is plain "en" (Qt also reads "en_US" so; regional forms are not).
    static bool isBareEnglish(const QLocale &locale);
    // Fills a printf-style format: each "%@", "%lld" or "%d" takes the next argument in turn;
    // an argument's own text is never read as a placeholder.
    static QString formatted(const QString &format, const QStringList &arguments);
    // A format key with a count, marked with QT_TRANSLATE_N_NOOP("Kelvra", ...): its plural form
    // for `count` in the interface language (or `locale`), filled as `formatted` fills it; the
    // count is among the arguments, where the key places it.
    static QString countFormatted(const char *key, qint64 count, const QStringList &arguments);
    static QString countFormatted(const QString &key, qint64 count, const QStringList &arguments,
                                  const QLocale &locale);
};
