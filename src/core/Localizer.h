#pragma once

#include <QtGlobal>

class QLocale;
class QString;

// A key marked for one of its uses: QT_TRANSLATE_NOOP3("Kelvra", key, use) expands to
// {key, use}, which initialises one.
struct MarkedKey
{
    const char *source;
    const char *comment;
};

// Looks user texts up by their Simplified Chinese key in the bundle of a locale.
// Keys are marked for lupdate with QT_TRANSLATE_NOOP("Kelvra", ...). It sits in the lowest
// library, below everything that shows a text.
class Localizer
{
public:
    static constexpr const char *context = "Kelvra";
    // The use marked on the entry of a word for one task, QT_TRANSLATE_NOOP3("Kelvra", "任务",
    // "title of a task"): "任务" also names the task centre, which in English is plural.
    static constexpr const char *taskTitleUse = "title of a task";

    // The entry of the locale's bundle; the key itself when the bundle or the entry is missing.
    static QString text(const QString &key, const QLocale &locale);
    // Same, in the locale of the stored interface language.
    static QString text(const QString &key);
    // The entry of a key marked with QT_TRANSLATE_NOOP3 for one of its uses; the key's plain
    // entry when that use has none of its own.
    static QString text(const QString &key, const char *disambiguation, const QLocale &locale);
    static QString text(const QString &key, const char *disambiguation);
    // A key with a count, marked with QT_TRANSLATE_N_NOOP("Kelvra", ...): the entry's form for
    // `count` in the locale's plural rules, its placeholders left in place; the key itself when
    // the bundle or the entry is missing.
    static QString pluralForm(const QString &key, qint64 count, const QLocale &locale);
    // The same form with the count in place of its placeholder ("%lld", or Qt's "%n"), for a
    // key whose one placeholder is the count.
    static QString countText(const QString &key, qint64 count, const QLocale &locale);
    static QString countText(const QString &key, qint64 count);
    // For a key that is a count then its unit ("%lld 条"), shown by a page beside a figure of its
    // own: the unit in the form for `count`, without the placeholder and the spaces beside it
    // ("条"; "item" for one and "items" for more in English).
    static QString countUnit(const QString &key, qint64 count, const QLocale &locale);
    static QString countUnit(const QString &key, qint64 count);

    // "zh_Hant", "en" or empty when the locale has no bundle of its own (Simplified keys).
    static QString bundleName(const QLocale &locale);
};
