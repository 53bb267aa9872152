#pragma once

#include "FilmStudyRecord.h"

#include <QDateTime>
#include <QJsonObject>
#include <QTimeZone>

// A film study for the tables: the id, creator and version given, the texts derived from them.
inline FilmStudyRecord filmStudy(const QString &id, qint64 version = 1,
                                 const QString &creatorId = QStringLiteral("m-lin"),
                                 const QString &creatorName = QStringLiteral("林晓"),
                                 qint64 createdAt = 1'700'000'000'000)
{
    FilmStudyRecord record;
    record.id = id;
    record.creatorId = creatorId;
    record.creatorName = creatorName;
    record.createdAt = createdAt;
    record.videoUrl = QStringLiteral("https://v.douyin.com/") + id + u'/';
    record.coreTheme = QStringLiteral("主题 ") + id + u' ' + QString::number(version);
    record.explanation = QStringLiteral("阐述 ") + id;
    record.version = version;
    record.canEdit = true;
    return record;
}

// A film study as the service writes it in an answer (the optional avatar keys left out).
inline QJsonObject filmStudyAnswer(const FilmStudyRecord &record)
{
    return {{"id", record.id},
            {"creatorId", record.creatorId},
            {"creatorName", record.creatorName},
            {"createdAt", record.createdAt},
            {"videoUrl", record.videoUrl},
            {"coreTheme", record.coreTheme},
            {"explanation", record.explanation},
            {"version", record.version},
            {"canEdit", record.canEdit}};
}

// The milliseconds of a Shanghai wall-clock time.
inline qint64 shanghaiMs(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute),
                     QTimeZone(QByteArrayLiteral("Asia/Shanghai")))
        .toMSecsSinceEpoch();
}
