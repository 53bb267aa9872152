#pragma once

#include <QList>
#include <QString>

struct FilmStudyRecord;

// The film studies the page lists: only the member's own unless they see everyone (then the
// chosen creator's, or all when none is chosen), and only those whose theme, explanation, link
// or creator name contains the trimmed query, ignoring case and accents. Input order is kept.
QList<FilmStudyRecord> filteredFilmStudies(const QList<FilmStudyRecord> &rows, const QString &ownId,
                                           bool seesEveryone, const QString &creatorId,
                                           const QString &query);

// The user-facing containment test of the search: case- and diacritic-insensitive.
bool localizedStandardContains(const QString &text, const QString &query);
