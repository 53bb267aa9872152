/*
 * Works out what the film-study list shows and what a save sends and accepts, in functions that
 * keep no state between calls. visibleRows() narrows rows by creator, query and date span, and
 * sections() groups rows under day or year titles. saveBody() builds a request from an editor,
 * confirmsSave() holds the returned record against that request, and mergeSaved() puts a record
 * into a list. Creation instants are read as Shanghai days, whatever the zone of the machine.
 */
#include "FilmStudyRules.h"

#include "ArchiveDateSpan.h"
#include "DateTexts.h"
#include "FilmStudyEditor.h"
#include "FilmStudyFilter.h"
#include "FilmStudyRequest.h"
#include "JsonReading.h"
#include "ShanghaiCalendar.h"
#include "TextOrder.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace FilmStudyRules {

QString scopeKey(quint64 authenticationGeneration, bool isSuper, bool allowsPage)
{
    const auto flag
        = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // Generation 3 for an ordinary account that may read the page gives "3-false-true". A change
    // in one of the three parts gives another key.
    return QString::number(authenticationGeneration) + u'-' + flag(isSuper) + u'-'
        + flag(allowsPage);
}

namespace {

// The search's folding (as filteredFilmStudies folds): NFKD, without non-spacing and enclosing
// marks, case-folded.
QString foldedText(const QString &text)
{
    // Decomposition comes first because it splits an accented letter into a base and a mark that
    // the loop can drop: "É" ends as "e". It also turns full-width letters into plain ones, so "Ａ"
    // is found by "a".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
            result.append(c);
    }
    return result.toCaseFolded();
}

QList<FilmStudyRecord> searchedRows(const QList<FilmStudyRecord> &rows, const QString &ownId,
                                    bool isSuper, const QString &creatorId, const QString &query,
                                    const SearchTextsLookup &folded)
{
    const QString trimmed = trimmedText(query);
    const QString wanted = foldedText(trimmed);
    QList<FilmStudyRecord> kept;
    for (const FilmStudyRecord &row : rows) {
        // An ordinary account gets its own rows only, and creatorId is ignored for it. For a super
        // admin an empty creatorId means all creators.
        if (!isSuper && row.creatorId != ownId)
            continue;
        if (isSuper && !creatorId.isEmpty() && row.creatorId != creatorId)
            continue;
        // A blank query filters nothing. A query made only of combining marks passes this test but
        // folds to empty text, which each field contains, so it drops no row either.
        if (!trimmed.isEmpty()) {
            const SearchTexts *texts = folded(row);
            // The lookup may have no entry for a row, which is then folded on the spot. `made` has
            // to outlive `use`, which may refer to it.
            const SearchTexts made = texts ? SearchTexts() : searchTextsOf(row);
            const SearchTexts &use = texts ? *texts : made;
            if (!use.coreTheme.contains(wanted) && !use.explanation.contains(wanted)
                && !use.videoUrl.contains(wanted) && !use.creatorName.contains(wanted))
                continue;
        }
        kept.append(row);
    }
    return kept;
}

} // namespace

SearchTexts searchTextsOf(const FilmStudyRecord &record)
{
    return {foldedText(record.coreTheme), foldedText(record.explanation),
            foldedText(record.videoUrl), foldedText(record.creatorName)};
}

QList<FilmStudyRecord> visibleRows(const QList<FilmStudyRecord> &rows, const QString &ownId,
                                   bool isSuper, const QString &creatorId, const QString &query,
                                   const ArchiveDateSpan &span, const SearchTextsLookup &folded)
{
    // An empty lookup goes through filteredFilmStudies() instead. A change to the matching rules
    // has to reach both paths, or the rows shown would depend on whether the caller passes a
    // lookup.
    QList<FilmStudyRecord> kept = folded
        ? searchedRows(rows, ownId, isSuper, creatorId, query, folded)
        : filteredFilmStudies(rows, ownId, isSuper, creatorId, query);
    if (span.isEmpty())
        return kept;
    kept.removeIf([&span](const FilmStudyRecord &record) {
        return !span.contains(QDateTime::fromMSecsSinceEpoch(record.createdAt, Qt::UTC));
    });
    return kept;
}

QList<FilmStudyRecord> creatorChoices(const QList<FilmStudyRecord> &rows)
{
    QList<FilmStudyRecord> kept;
    QSet<QString> seen;
    for (const FilmStudyRecord &record : rows) {
        if (!seen.contains(record.creatorId)) {
            seen.insert(record.creatorId);
            kept.append(record);
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const FilmStudyRecord &a, const FilmStudyRecord &b) {
                         // Two creators who share a name are both kept, since people are told
                         // apart by id, and the id fixes their order.
                         if (a.creatorName != b.creatorName)
                             return TextOrder::scalarLess(a.creatorName, b.creatorName);
                         return TextOrder::scalarLess(a.creatorId, b.creatorId);
                     });
    return kept;
}

QDate shanghaiDayOf(qint64 createdAt)
{
    return ShanghaiCalendar::localDate(QDateTime::fromMSecsSinceEpoch(createdAt, Qt::UTC));
}

QString recordDateText(qint64 createdAt, const QLocale &locale)
{
    return DateTexts::formatLocalizedDate(
        QDateTime::fromMSecsSinceEpoch(createdAt, Qt::UTC),
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yyyy年M月d日")), locale);
}

QList<Section> sections(const QList<FilmStudyRecord> &rows, const QDateTime &now,
                        const QLocale &locale, const std::function<QDate(qint64 createdAt)> &dayOf)
{
    const QTimeZone zone = ShanghaiCalendar::timeZone();
    const QDate today = ShanghaiCalendar::localDate(now);
    // Qt clamps to the end of a shorter month: from 31 August 2025 the cutoff is 28 February 2025.
    // The cutoff day still gets a section of its own, as only earlier days count as old.
    QDate cutoff = today.addMonths(-6);
    if (!cutoff.isValid())
        cutoff = today;

    // Sections are created in the order their first record turns up, so this sort orders the
    // sections as well as the rows in them. Equal instants go by ascending id here, unlike in
    // mergeSaved().
    QList<FilmStudyRecord> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FilmStudyRecord &a, const FilmStudyRecord &b) {
                         if (a.createdAt != b.createdAt)
                             return a.createdAt > b.createdAt;
                         return a.id < b.id;
                     });

    // Keys are written in a fixed locale so that grouping does not depend on the display language.
    // A year key such as "2024" cannot equal a day key such as "2025-03-05", so one year may have
    // both day sections and a year section.
    const QLocale posix(QLocale::English, QLocale::UnitedStates);
    QList<Section> result;
    QHash<QString, qsizetype> byKey;
    for (const FilmStudyRecord &record : std::as_const(sorted)) {
        const QDate day = dayOf ? dayOf(record.createdAt) : shanghaiDayOf(record.createdAt);
        const QDateTime dayStart = ShanghaiCalendar::startOfLocalDay(day);
        const bool old = day < cutoff;
        const QString key
            = posix.toString(day, old ? QStringLiteral("yyyy") : QStringLiteral("yyyy-MM-dd"));
        if (const auto found = byKey.constFind(key); found != byKey.cend()) {
            // The hash holds indexes, not pointers, because appending to `result` may move its
            // sections.
            result[*found].rows.append(record);
            continue;
        }
        QString title;
        if (old) {
            title = DateTexts::formatLocalizedDay(
                dayStart.toTimeZone(zone).date(),
                QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "yyyy年")), locale);
        } else {
            // Counted in calendar days, so on 2 January the 31st of December is two days back. A
            // day after today gives a negative count and falls through to the formatted date.
            const qint64 days = day.daysTo(today);
            if (days == 0)
                title = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "今天"));
            else if (days == 1)
                title = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "昨天"));
            else if (days == 2)
                title = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "前天"));
            else
                title = locale.toString(dayStart.toTimeZone(zone),
                                        day.year() == today.year() ? QStringLiteral("MM-dd")
                                                                   : QStringLiteral("yyyy-MM-dd"));
        }
        byKey.insert(key, result.size());
        result.append({title, {record}});
    }
    return result;
}

std::optional<qsizetype> indexOfId(const QString &id, const QList<FilmStudyRecord> &rows)
{
    // Returns the first match; the index holds only until the list is changed or sorted again.
    for (qsizetype index = 0; index < rows.size(); ++index) {
        if (rows.at(index).id == id)
            return index;
    }
    return std::nullopt;
}

void mergeSaved(QList<FilmStudyRecord> &rows, const FilmStudyRecord &record)
{
    // Removing before appending lets new and known records take the same path. `record` must not
    // refer to an element of `rows`, because the removal could destroy or move it before it is
    // appended.
    rows.removeIf([&record](const FilmStudyRecord &held) { return held.id == record.id; });
    rows.append(record);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FilmStudyRecord &a, const FilmStudyRecord &b) {
                         if (a.createdAt != b.createdAt)
                             return a.createdAt > b.createdAt;
                         return a.id > b.id;
                     });
}

FilmStudyRequest saveBody(const FilmStudyEditor &editor)
{
    FilmStudyRequest body;
    body.requestId = editor.id();
    body.videoUrl = editor.videoUrl();
    body.coreTheme = editor.coreTheme();
    body.explanation = editor.explanation();
    // A new film study has no record behind its editor, and the body's version then keeps its
    // default. The texts go out untrimmed; confirmsSave() allows for that.
    if (editor.record())
        body.version = editor.record()->version;
    return body;
}

bool confirmsSave(const FilmStudyRecord &returned, const FilmStudyRequest &sent,
                  const std::optional<FilmStudyRecord> &edited)
{
    // Only the sent side is trimmed: " abc " sent and "abc" returned match, while a returned text
    // with outer spaces does not.
    if (returned.videoUrl != sent.videoUrl.trimmed()
        || returned.coreTheme != sent.coreTheme.trimmed()
        || returned.explanation != sent.explanation.trimmed())
        return false;
    if (!edited)
        return true;
    // An edit begun at version 4 accepts an answer at 4 or 5 and refuses 3. For a new record the
    // texts alone decide.
    return returned.id == edited->id && returned.creatorId == edited->creatorId
        && returned.createdAt == edited->createdAt && returned.version >= edited->version;
}

} // namespace FilmStudyRules
