#pragma once

#include <QStringList>

#include <optional>

class QLocale;
class QSettings;
class QString;

// The interface language the member chose; stored by its raw value.
enum class AppLanguage { System, SimplifiedChinese, TraditionalChinese, English };

inline constexpr char appLanguageSettingsKey[] = "kelvra.appLanguage";

// Exact, case-sensitive match of "system", "zh-Hans", "zh-Hant" or "en".
std::optional<AppLanguage> appLanguageFromRawValue(const QString &rawValue);
QString appLanguageRawValue(AppLanguage language);

// One of "zh-Hans", "zh-Hant", "en".
QString resolvedLocaleIdentifier(AppLanguage language, const QStringList &preferredLanguages);
QLocale resolvedLocale(AppLanguage language, const QStringList &preferredLanguages);

// Missing or unknown stored texts mean System.
AppLanguage storedAppLanguage(const QSettings &settings);
// The one way to change the interface language: the next lookup of a text follows it.
void storeAppLanguage(QSettings &settings, AppLanguage language);

// Language tags with their script written out: a Unix locale name leaves it implied ("zh-TW"
// is written in Traditional characters), and the resolution above reads the script a tag names.
// Tags without a language Qt knows stay as they are.
QStringList withScripts(const QStringList &languageTags);
// The system's preferred languages, most preferred first, each with its script.
QStringList systemPreferredLanguages();

QLocale currentAppLocale(const QSettings &settings, const QStringList &preferredLanguages);
// The locale of the program's stored language, read once and again after storeAppLanguage.
QLocale currentAppLocale();
// That stored language itself, read as that locale is.
AppLanguage currentStoredAppLanguage();
