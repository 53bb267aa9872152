#pragma once

#include "FilmStudyRecord.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class FilmStudyEditor;
class QDate;
class QDateTime;
class QLocale;
struct ArchiveDateSpan;
struct FilmStudyRequest;

// The film-study page's rules that need no widget: the scope key, the rows shown, the creator
// choices, the date sections, the merge of a saved record, the save body and its confirmation.
namespace FilmStudyRules {

// "<generation>-<super admin>-<may read the page>".
QString scopeKey(quint64 authenticationGeneration, bool isSuper, bool allowsPage);

// A record's searched texts (theme, explanation, link, creator name) folded as the search folds
// them: compatibility decomposition without combining marks, case-folded.
struct SearchTexts
{
    QString coreTheme;
    QString explanation;
    QString videoUrl;
    QString creatorName;
};
SearchTexts searchTextsOf(const FilmStudyRecord &record);
// Looks up the folded texts of a record, made once per row; null when there are none.
using SearchTextsLookup = std::function<const SearchTexts *(const FilmStudyRecord &record)>;

// The own (or, for a super admin, the chosen) creator's records that hold the query, then those
// created on a day of the span. The order of `rows` stays. With `folded`, the search reads the
// texts folded beforehand instead of folding every text on every call.
QList<FilmStudyRecord> visibleRows(const QList<FilmStudyRecord> &rows, const QString &ownId,
                                   bool isSuper, const QString &creatorId, const QString &query,
                                   const ArchiveDateSpan &span,
                                   const SearchTextsLookup &folded = {});

// One record per creator (the first in list order), by name and then id in scalar order.
QList<FilmStudyRecord> creatorChoices(const QList<FilmStudyRecord> &rows);

struct Section
{
    // A key ("今天", "昨天", "前天") or a formatted day or year.
    QString title;
    QList<FilmStudyRecord> rows;
    bool operator==(const Section &) const = default;
};
// The Shanghai day of a creation instant (milliseconds since 1970).
QDate shanghaiDayOf(qint64 createdAt);
// The record line's date: the Shanghai day of a creation instant with its year, abbreviated
// month and day, in the locale's order ("2025年3月5日", "Mar 5, 2025").
QString recordDateText(qint64 createdAt, const QLocale &locale);
// One section per Shanghai day of the last six months, newest first, then one per year.
// `dayOf` gives a record's creation day, shanghaiDayOf when empty (pages pass a cache).
QList<Section> sections(const QList<FilmStudyRecord> &rows, const QDateTime &now,
                        const QLocale &locale,
                        const std::function<QDate(qint64 createdAt)> &dayOf = {});

std::optional<qsizetype> indexOfId(const QString &id, const QList<FilmStudyRecord> &rows);
// Every copy of the record replaced by it, newest first, then by id descending.
void mergeSaved(QList<FilmStudyRecord> &rows, const FilmStudyRecord &record);

// The texts as typed, the editor's id as request id, the version when editing.
FilmStudyRequest saveBody(const FilmStudyEditor &editor);
// The service kept the trimmed texts and, for an edit, the same record at the same or a newer
// version.
bool confirmsSave(const FilmStudyRecord &returned, const FilmStudyRequest &sent,
                  const std::optional<FilmStudyRecord> &edited);

} // namespace FilmStudyRules
