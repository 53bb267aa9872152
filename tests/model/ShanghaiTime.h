#pragma once

#include <QDateTime>
#include <QTimeZone>

// An instant given as a wall-clock time in Shanghai, whatever the machine's zone.
inline QDateTime shanghai(int year, int month, int day, int hour = 0, int minute = 0,
                          int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second),
                     QTimeZone(QByteArrayLiteral("Asia/Shanghai")));
}

// A test run registered with TZ set must really run in that zone.
inline bool machineZoneFollowsEnvironment()
{
    const QByteArray tz = qgetenv("TZ");
    return tz.isEmpty() || QTimeZone::systemTimeZoneId() == tz;
}
