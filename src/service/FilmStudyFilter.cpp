/*
 * Filters film studies by creator and by a search text that ignores case and accents. Query and
 * row texts are compared in folded form; the query is folded once per call, the row texts only
 * when a shortcut for ASCII does not apply.
 */
#include "FilmStudyFilter.h"

#include "FilmStudyRecord.h"
#include "JsonReading.h"

namespace {

bool isPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return false;
    }
    return true;
}

// Canonical decomposition without combining marks, case-folded.
QString folded(const QString &text)
{
    // Decomposition splits an accented letter into base and mark: "É" becomes "E" and U+0301, the
    // loop drops the mark, and case folding leaves "e".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
            result.append(c);
    }
    return result.toCaseFolded();
}

// The query must already be folded, and queryIsAscii must describe that folded form.
bool containsFolded(const QString &text, const QString &foldedQuery, bool queryIsAscii)
{
    // Plain ASCII on both sides needs no decomposition.
    if (queryIsAscii && isPlainAscii(text))
        return text.contains(foldedQuery, Qt::CaseInsensitive);
    return folded(text).contains(foldedQuery);
}

} // namespace

bool localizedStandardContains(const QString &text, const QString &query)
{
    // The ASCII test looks at the folded query, so "É", folded to "e", still takes the short path
    // on ASCII texts.
    const QString foldedQuery = folded(query);
    return containsFolded(text, foldedQuery, isPlainAscii(foldedQuery));
}

QList<FilmStudyRecord> filteredFilmStudies(const QList<FilmStudyRecord> &rows, const QString &ownId,
                                           bool seesEveryone, const QString &creatorId,
                                           const QString &query)
{
    const QString trimmed = trimmedText(query);
    const QString foldedQuery = folded(trimmed);
    const bool queryIsAscii = isPlainAscii(foldedQuery);
    QList<FilmStudyRecord> result;
    for (const FilmStudyRecord &row : rows) {
        if (!seesEveryone && row.creatorId != ownId)
            continue;
        // The creator choice counts only for those who see everyone; for others the check above
        // has already decided.
        if (seesEveryone && !creatorId.isEmpty() && row.creatorId != creatorId)
            continue;
        // A row is dropped only when all four texts miss; a blank query keeps it.
        if (!trimmed.isEmpty() && !containsFolded(row.coreTheme, foldedQuery, queryIsAscii)
            && !containsFolded(row.explanation, foldedQuery, queryIsAscii)
            && !containsFolded(row.videoUrl, foldedQuery, queryIsAscii)
            && !containsFolded(row.creatorName, foldedQuery, queryIsAscii))
            continue;
        result.append(row);
    }
    return result;
}
