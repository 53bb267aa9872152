/*
 * Maps a locale to a bundle name, gets that bundle from a cache that loads it on first use, and
 * asks its translator for the key's entry. An empty bundle name, a failed load and a missing entry
 * all end in the key itself. The count functions start from pluralForm() and then fill or strip
 * the placeholder. Overloads without a locale pass on the current interface one.
 */
#include "Localizer.h"

#include "AppLanguage.h"

#include <QHash>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Loaded once per bundle from the embedded resources; a bundle that fails to load stays null.
const QTranslator *bundle(const QString &name)
{
    static QHash<QString, std::shared_ptr<QTranslator>> bundles;
    auto found = bundles.constFind(name);
    if (found != bundles.constEnd())
        return found->get();
    auto translator = std::make_shared<QTranslator>();
    if (!translator->load(QStringLiteral(":/i18n/kelvra_%1.qm").arg(name)))
        translator.reset();
    // A failed load is stored as null too, so later lookups do not try the resource again.
    bundles.insert(name, translator);
    return translator.get();
}

} // namespace

QString Localizer::bundleName(const QLocale &locale)
{
    if (locale.language() == QLocale::English)
        return QStringLiteral("en");
    // The script decides, not the territory alone: zh_TW resolves to Traditional and gets zh_Hant,
    // while zh_CN falls through to the empty name.
    if (locale.language() == QLocale::Chinese && locale.script() == QLocale::TraditionalHanScript)
        return QStringLiteral("zh_Hant");
    return {};
}

QString Localizer::text(const QString &key, const QLocale &locale)
{
    return text(key, nullptr, locale);
}

QString Localizer::text(const QString &key, const char *disambiguation, const QLocale &locale)
{
    const QString name = bundleName(locale);
    if (name.isEmpty())
        return key;
    const QTranslator *translator = bundle(name);
    if (!translator)
        return key;
    // Keeps the UTF-8 bytes alive for both translate() calls, which take a bare pointer.
    const QByteArray source = key.toUtf8();
    QString translated = translator->translate(context, source.constData(), disambiguation);
    if (translated.isEmpty() && disambiguation)
        translated = translator->translate(context, source.constData());
    return translated.isEmpty() ? key : translated;
}

QString Localizer::text(const QString &key, const char *disambiguation)
{
    return text(key, disambiguation, currentAppLocale());
}

QString Localizer::text(const QString &key)
{
    return text(key, currentAppLocale());
}

QString Localizer::pluralForm(const QString &key, qint64 count, const QLocale &locale)
{
    const QString name = bundleName(locale);
    if (const QTranslator *translator = name.isEmpty() ? nullptr : bundle(name)) {
        // Past the range of Qt's count, the plural rules read the nearest count they take.
        const int n = int(std::clamp<qint64>(count, std::numeric_limits<int>::min(),
                                             std::numeric_limits<int>::max()));
        const QString translated
            = translator->translate(context, key.toUtf8().constData(), nullptr, n);
        if (!translated.isEmpty())
            return translated;
    }
    return key;
}

QString Localizer::countText(const QString &key, qint64 count, const QLocale &locale)
{
    // Uses the full count even where pluralForm() clamped it: 3000000000 takes the form for
    // 2147483647 but still reads 3000000000.
    const QString number = QString::number(count);
    return pluralForm(key, count, locale)
        .replace(QLatin1String("%lld"), number)
        .replace(QLatin1String("%n"), number);
}

QString Localizer::countText(const QString &key, qint64 count)
{
    return countText(key, count, currentAppLocale());
}

QString Localizer::countUnit(const QString &key, qint64 count, const QLocale &locale)
{
    // "%lld items" first becomes " items", and trimming then leaves "items".
    return pluralForm(key, count, locale)
        .remove(QLatin1String("%lld"))
        .remove(QLatin1String("%n"))
        .trimmed();
}

QString Localizer::countUnit(const QString &key, qint64 count)
{
    return countUnit(key, count, currentAppLocale());
}
