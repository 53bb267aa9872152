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
};
