/*
 * Turns records into what the publish list shows: sorted account groups, row texts and cover
 * pictures. accountGroups collects records by accountKey and orders them with recordPrecedes,
 * while accessibilityLabel reuses dateLine and giftTag so that the spoken text follows the drawn
 * one. The functions keep no state; locale and clock come in as arguments, except in
 * coverFallback, which takes no locale.
 */
#include "PublishRules.h"

#include "AccountProject.h"
#include "AvatarAddress.h"
#include "DateTexts.h"
#include "KitLocale.h"
#include "Localizer.h"
#include "TextOrder.h"

#include <QLocale>
#include <QMap>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

const char *const noneMark = QT_TRANSLATE_NOOP("Kelvra", "无");

QString orNone(const std::optional<QString> &text, const QLocale &locale)
{
    return text && !text->isEmpty() ? *text : Localizer::text(QString::fromUtf8(noneMark), locale);
}

} // namespace

namespace PublishRules {

QString accountKey(const KelvraVideoRecord &record, const QList<AccountProject> &projects)
{
    return AccountProject::projectDisplayName(record.projectId, record.project, projects);
}

QList<PublishAccountGroup> accountGroups(const QList<KelvraVideoRecord> &rows,
                                         const QList<AccountProject> &projects)
{
    // Maps a key to its position in groups. A position stays right when append moves the list's
    // storage, where a pointer would not.
    QHash<QString, qsizetype> indexOfKey;
    QList<PublishAccountGroup> groups;
    for (const KelvraVideoRecord &record : rows) {
        const QString key = accountKey(record, projects);
        auto found = indexOfKey.constFind(key);
        if (found == indexOfKey.cend()) {
            found = indexOfKey.insert(key, groups.size());
            groups.append({key, key, {}});
        }
        groups[*found].rows.append(record);
    }
    // Sorting makes the positions in indexOfKey stale, so it waits until all rows are filed. Keys
    // are unique here, so an unstable sort cannot change the result.
    std::sort(groups.begin(), groups.end(),
              [](const PublishAccountGroup &a, const PublishAccountGroup &b) {
                  return TextOrder::scalarLess(a.name, b.name);
              });
    // Stable, so rows with equal time and equal id keep their input order.
    for (PublishAccountGroup &group : groups)
        std::stable_sort(group.rows.begin(), group.rows.end(), recordPrecedes);
    return groups;
}

bool recordPrecedes(const KelvraVideoRecord &a, const KelvraVideoRecord &b)
{
    const bool aDated = a.publishedAt.has_value();
    const bool bDated = b.publishedAt.has_value();
    // When one of the two has a date, that one goes first, so aDated is itself the answer.
    if (aDated != bDated)
        return aDated;
    if (aDated && *a.publishedAt != *b.publishedAt)
        return *a.publishedAt > *b.publishedAt;
    // The arguments are swapped to put the greater id first: at equal times "b" precedes "a". Two
    // records with equal ids give false both ways, as the sort requires.
    return TextOrder::scalarLess(b.id, a.id);
}

QString dateLine(const KelvraVideoRecord &record, const QLocale &locale, const Clock &clock)
{
    QStringList parts;
    if (record.seq) {
        parts << KitLocale::formatted(
            Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "第%lld条")), locale),
            {QString::number(*record.seq)});
    }
    if (record.publishedAt)
        parts << DateTexts::shortDateText(*record.publishedAt, locale, clock);
    // The mark stands in when both parts are missing; with one part, join adds no separator.
    if (parts.isEmpty())
        return Localizer::text(QString::fromUtf8(noneMark), locale);
    return parts.join(QStringLiteral("  \u00b7  "));
}

// Returns the untranslated source text, since QT_TRANSLATE_NOOP merely marks it for extraction.
// Callers translate it, as accessibilityLabel does.
QString giftTag(bool gift)
{
    return gift ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "赠送"))
                : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "计入"));
}

QString accessibilityLabel(const KelvraVideoRecord &record, bool showsGift, const QLocale &locale,
                           const Clock &clock)
{
    const QString comma = QStringLiteral("\uff0c");
    // Caption and link keep their place even when missing, so a record with number 12 and nothing
    // else reads "无，无，第12条" in the source language.
    QString label = orNone(record.caption, locale) + comma + orNone(record.url, locale) + comma
        + dateLine(record, locale, clock);
    if (showsGift)
        label += comma + Localizer::text(giftTag(record.gift), locale);
    return label;
}

QImage coverImage(const std::optional<QString> &coverURL)
{
    if (!coverURL)
        return {};
    const std::optional<QByteArray> bytes = AvatarAddress::inlineImageBytes(*coverURL);
    return bytes ? AvatarAddress::decodeImage(*bytes) : QImage();
}

QString coverFallback(const QString &caption)
{
    if (caption.isEmpty())
        return Localizer::text(QString::fromUtf8(noneMark));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, caption);
    // The boundary is counted in UTF-16 units. For "e" followed by a combining acute accent it is
    // 2, so the accent stays with its letter; left(1) would cut it off, or split a surrogate pair.
    const qsizetype end = finder.toNextBoundary();
    return caption.left(end > 0 ? end : caption.size());
}

} // namespace PublishRules
