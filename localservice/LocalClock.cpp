/*
 * Gives the fixed instant if one is set, otherwise UTC system time; advancing also fixes the
 * clock.
 */
#include "LocalClock.h"

QDateTime LocalClock::now() const
{
    return m_fixed ? *m_fixed : QDateTime::currentDateTimeUtc();
}

void LocalClock::set(const QDateTime &now)
{
    m_fixed = now;
}

void LocalClock::advance(qint64 milliseconds)
{
    m_fixed = now().addMSecs(milliseconds);
}

void LocalClock::followSystemTime()
{
    m_fixed.reset();
}
