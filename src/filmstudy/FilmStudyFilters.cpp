/*
 * Holds the filter values and emits `changed` from each setter only when its value differs, so
 * listeners can refilter on every signal. Months are taken as their first moment in Shanghai time,
 * whatever the machine's own zone.
 */
#include "FilmStudyFilters.h"

#include "Clock.h"
#include "DateTexts.h"
#include "ShanghaiCalendar.h"

#include <QTimeZone>

FilmStudyFilters::FilmStudyFilters(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_dateMonth(DateTexts::startOfMonth(clock.now(), ShanghaiCalendar::timeZone()))
{ }

void FilmStudyFilters::setQuery(const QString &query)
{
    if (m_query == query)
        return;
    m_query = query;
    emit changed();
}

void FilmStudyFilters::clearSearch()
{
    setQuery(QString());
}

void FilmStudyFilters::setCreatorId(const QString &creatorId)
{
    if (m_creatorId == creatorId)
        return;
    m_creatorId = creatorId;
    emit changed();
}

void FilmStudyFilters::setDateSpan(const ArchiveDateSpan &span)
{
    if (m_dateSpan == span)
        return;
    m_dateSpan = span;
    emit changed();
}

void FilmStudyFilters::setDateMonth(const QDateTime &month)
{
    if (m_dateMonth == month)
        return;
    m_dateMonth = month;
    emit changed();
}

void FilmStudyFilters::openDateFilter()
{
    // A span starting on 17 March opens the calendar on 1 March; without a lower date the clock
    // decides.
    const QDateTime lower = m_dateSpan.lowerDate().value_or(m_clock.now());
    setDateMonth(DateTexts::startOfMonth(lower, ShanghaiCalendar::timeZone()));
}

void FilmStudyFilters::clearAll()
{
    // The month is left out of this test, since clearing does not touch it.
    if (m_query.isEmpty() && m_creatorId.isEmpty() && m_dateSpan == ArchiveDateSpan())
        return;
    m_query.clear();
    m_creatorId.clear();
    m_dateSpan = ArchiveDateSpan();
    emit changed();
}

void FilmStudyFilters::reset()
{
    // Can emit twice, once for the cleared values and once for the month, or not at all.
    clearAll();
    setDateMonth(DateTexts::startOfMonth(m_clock.now(), ShanghaiCalendar::timeZone()));
}
