#pragma once

#include "ArchiveDateSpan.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class Clock;

// The film-study page's search text, chosen creator and creation-date span, with the month its
// calendar shows. Start empty whenever the page is shown afresh; never stored.
class FilmStudyFilters final : public QObject
{
    Q_OBJECT
public:
    explicit FilmStudyFilters(const Clock &clock, QObject *parent = nullptr);

    const QString &query() const { return m_query; }
    void setQuery(const QString &query);
    void clearSearch();
    // Empty for every creator.
    const QString &creatorId() const { return m_creatorId; }
    void setCreatorId(const QString &creatorId);
    const ArchiveDateSpan &dateSpan() const { return m_dateSpan; }
    void setDateSpan(const ArchiveDateSpan &span);
    const QDateTime &dateMonth() const { return m_dateMonth; }
    void setDateMonth(const QDateTime &month);
    // The calendar opens on the month of the span's first day, or on this month.
    void openDateFilter();

    // Query, creator and span emptied; the month stays.
    void clearAll();
    void reset();

signals:
    void changed();

private:
    const Clock &m_clock;
    QString m_query;
    QString m_creatorId;
    ArchiveDateSpan m_dateSpan;
    QDateTime m_dateMonth;
};
