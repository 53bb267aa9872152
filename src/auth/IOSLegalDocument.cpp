/*
 * Loads legal texts from JSON resources and serves them by locale or by id. A locale is mapped to
 * one of three resource paths, and the parsed list is cached under that path. The overload without
 * arguments asks for the current interface locale on each call, so find follows a language change.
 * The caches are function statics without a lock, so calls must not overlap across threads.
 */
#include "IOSLegalDocument.h"

#include "KitLocale.h"
#include "Localizer.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace {

// Bundles other than zh_Hant and en fall through to the Simplified Chinese texts, so the path is
// never empty.
QString resourceFor(const QLocale &locale)
{
    const QString bundle = Localizer::bundleName(locale);
    if (bundle == QLatin1String("zh_Hant"))
        return QStringLiteral(":/kelvra/legal/zh-Hant.json");
    if (bundle == QLatin1String("en"))
        return QStringLiteral(":/kelvra/legal/en.json");
    return QStringLiteral(":/kelvra/legal/zh-Hans.json");
}

QList<IOSLegalDocument> readCatalog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<IOSLegalDocument> documents;
    // Qt's JSON accessors return empty values instead of failing, so malformed text or a missing
    // "documents" key gives an empty list, and a missing string field an empty string.
    const QJsonArray list = QJsonDocument::fromJson(file.readAll())
                                .object()
                                .value(QLatin1String("documents"))
                                .toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject object = value.toObject();
        IOSLegalDocument document;
        document.id = object.value(QLatin1String("id")).toString();
        document.title = object.value(QLatin1String("title")).toString();
        for (const QJsonValue &section : object.value(QLatin1String("sections")).toArray()) {
            const QJsonObject entry = section.toObject();
            document.sections.append({entry.value(QLatin1String("heading")).toString(),
                                      entry.value(QLatin1String("body")).toString()});
        }
        documents.append(document);
    }
    return documents;
}

} // namespace

QList<IOSLegalDocument> IOSLegalDocument::catalog(const QLocale &locale)
{
    // Keyed by path rather than locale, so locales that share a bundle are parsed once. An empty
    // result is cached as well and is not read again.
    static QHash<QString, QList<IOSLegalDocument>> byResource;
    const QString path = resourceFor(locale);
    auto found = byResource.constFind(path);
    if (found == byResource.constEnd())
        found = byResource.insert(path, readCatalog(path));
    return *found;
}

const QList<IOSLegalDocument> &IOSLegalDocument::catalog()
{
    // The returned reference stays valid, but its contents are replaced by the next call; copy the
    // list to keep one language's texts.
    static QList<IOSLegalDocument> current;
    current = catalog(KitLocale::current());
    return current;
}

std::optional<IOSLegalDocument> IOSLegalDocument::find(const QString &id)
{
    for (const IOSLegalDocument &document : catalog()) {
        if (document.id == id)
            return document;
    }
    return std::nullopt;
}
