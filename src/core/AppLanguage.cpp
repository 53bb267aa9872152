/*
 * Settles which of three interface locales is used and remembers the answer. An explicit choice
 * maps straight to its identifier, while System walks the preferred languages, whose scripts
 * `withScripts` has filled in. The lookups without arguments share one cache under a mutex, filled
 * on demand and emptied by `storeAppLanguage`; a language written to the settings in another way
 * can therefore go unnoticed.
 */
#include "AppLanguage.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>

// Compares with the texts `appLanguageRawValue` writes, so both directions agree; a new language
// must also join the list below.
std::optional<AppLanguage> appLanguageFromRawValue(const QString &rawValue)
{
    for (AppLanguage language : {AppLanguage::System, AppLanguage::SimplifiedChinese,
                                 AppLanguage::TraditionalChinese, AppLanguage::English}) {
        if (appLanguageRawValue(language) == rawValue)
            return language;
    }
    return std::nullopt;
}

QString appLanguageRawValue(AppLanguage language)
{
    switch (language) {
    // System shares the last return with a value outside the enum.
    case AppLanguage::System:
        break;
    case AppLanguage::SimplifiedChinese:
        return QStringLiteral("zh-Hans");
    case AppLanguage::TraditionalChinese:
        return QStringLiteral("zh-Hant");
    case AppLanguage::English:
        return QStringLiteral("en");
    }
    return QStringLiteral("system");
}

namespace {

struct LanguageTag
{
    QString language;
    QString script;
};

// BCP 47 or POSIX identifier: the leading language subtag and an explicit four-letter script.
LanguageTag parseLanguageTag(const QString &identifier)
{
    // Covers POSIX names as well: "zh_TW.UTF-8" gives "zh", "TW", "UTF" and "8".
    static const QRegularExpression separators(QStringLiteral("[-_.@]"));
    const QStringList subtags = identifier.trimmed().split(separators);
    LanguageTag tag;
    if (subtags.isEmpty())
        return tag;
    const QString first = subtags.first();
    const bool alphabetic = !first.isEmpty()
        && std::all_of(first.begin(), first.end(),
                       [](QChar c) { return c.isLetter() && c.unicode() < 0x80; });
    // Language codes have two or three letters, so "C", "POSIX" and an empty text all give an
    // empty tag.
    if (!alphabetic || first.size() < 2 || first.size() > 3)
        return tag;
    tag.language = first.toLower();
    for (qsizetype i = 1; i < subtags.size(); ++i) {
        const QString &part = subtags.at(i);
        if (part.size() == 4 && std::all_of(part.begin(), part.end(), [](QChar c) {
                return c.isLetter() && c.unicode() < 0x80;
            })) {
            // One fixed casing lets the resolution compare with "Hant" exactly, whether the tag
            // said "hant" or "HANT".
            tag.script = part.left(1).toUpper() + part.mid(1).toLower();
            break;
        }
    }
    return tag;
}

} // namespace

QString resolvedLocaleIdentifier(AppLanguage language, const QStringList &preferredLanguages)
{
    switch (language) {
    case AppLanguage::SimplifiedChinese:
    case AppLanguage::TraditionalChinese:
    case AppLanguage::English:
        return appLanguageRawValue(language);
    case AppLanguage::System:
        break;
    }
    // The first Chinese or English entry wins and other languages are passed over: "fr-FR",
    // "en-GB", "zh-Hant" gives "en".
    for (const QString &identifier : preferredLanguages) {
        const LanguageTag tag = parseLanguageTag(identifier);
        // A Chinese tag that does not name Hant counts as Simplified, even a bare "zh-TW"; this is
        // why `systemPreferredLanguages` completes its tags first.
        if (tag.language == QLatin1String("zh"))
            return tag.script == QLatin1String("Hant") ? QStringLiteral("zh-Hant")
                                                       : QStringLiteral("zh-Hans");
        if (tag.language == QLatin1String("en"))
            return QStringLiteral("en");
    }
    // Reached when the list is empty or names neither language.
    return QStringLiteral("zh-Hans");
}

QLocale resolvedLocale(AppLanguage language, const QStringList &preferredLanguages)
{
    return QLocale(resolvedLocaleIdentifier(language, preferredLanguages));
}

AppLanguage storedAppLanguage(const QSettings &settings)
{
    const QVariant stored = settings.value(QLatin1String(appLanguageSettingsKey));
    // A missing key gives an invalid QVariant, which fails this test too.
    if (stored.typeId() != QMetaType::QString)
        return AppLanguage::System;
    return appLanguageFromRawValue(stored.toString()).value_or(AppLanguage::System);
}

namespace {

// The interface locale as last read from the program's settings. Reading the settings on every
// lookup cost a sixth of a page's rendering; they are read again only after a language was stored
// or when the program's settings are another store (tests name their own).
struct LocaleCache
{
    QMutex mutex;
    std::optional<AppLanguage> language;
    std::optional<QLocale> locale;
    QString organization;
    QString application;
};

LocaleCache &localeCache()
{
    static LocaleCache cache;
    return cache;
}

// The cache filled for the program's settings as they are named now; its mutex is held.
LocaleCache &filledLocaleCache(const QMutexLocker<QMutex> &)
{
    LocaleCache &cache = localeCache();
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    if (!cache.locale || cache.organization != organization || cache.application != application) {
        // A default QSettings opens the store named by the organization and application, so both
        // names are part of what the cache is checked against.
        const QSettings settings;
        cache.language = storedAppLanguage(settings);
        cache.locale = resolvedLocale(*cache.language, systemPreferredLanguages());
        cache.organization = organization;
        cache.application = application;
    }
    return cache;
}

} // namespace

void storeAppLanguage(QSettings &settings, AppLanguage language)
{
    // Stored before the cache is emptied: in the other order, a lookup on another thread could
    // refill it with the old language, which would then stay.
    settings.setValue(QLatin1String(appLanguageSettingsKey), appLanguageRawValue(language));
    LocaleCache &cache = localeCache();
    const QMutexLocker lock(&cache.mutex);
    cache.locale.reset();
    cache.language.reset();
}

QStringList withScripts(const QStringList &languageTags)
{
    QStringList tags;
    tags.reserve(languageTags.size());
    for (const QString &identifier : languageTags) {
        const LanguageTag tag = parseLanguageTag(identifier);
        const QLocale locale(identifier);
        // A tag is left alone when it has no usable language, already names a script, or makes Qt
        // pick another language than the one written.
        if (tag.language.isEmpty() || !tag.script.isEmpty() || locale.language() == QLocale::C
            || QLocale::languageToCode(locale.language()) != tag.language) {
            tags << identifier;
            continue;
        }
        static const QRegularExpression separators(QStringLiteral("[-_]"));
        QStringList subtags = identifier.trimmed().split(separators);
        // The script goes right after the language: "zh_TW" becomes "zh-Hant-TW".
        subtags.insert(1, QLocale::scriptToCode(locale.script()));
        tags << subtags.join(u'-');
    }
    return tags;
}

QStringList systemPreferredLanguages()
{
    return withScripts(QLocale::system().uiLanguages());
}

QLocale currentAppLocale(const QSettings &settings, const QStringList &preferredLanguages)
{
    return resolvedLocale(storedAppLanguage(settings), preferredLanguages);
}

QLocale currentAppLocale()
{
    const QMutexLocker lock(&localeCache().mutex);
    // The locale is copied out before the lock is released, so a store on another thread cannot
    // reset it under the caller.
    return *filledLocaleCache(lock).locale;
}

AppLanguage currentStoredAppLanguage()
{
    const QMutexLocker lock(&localeCache().mutex);
    // Language and locale are filled and cleared together, so the check on the locale covers this
    // value too.
    return *filledLocaleCache(lock).language;
}
