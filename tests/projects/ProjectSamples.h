#pragma once

#include "AccountProject.h"
#include "ShanghaiTime.h"

// Projects for the rule tables: a running project of quota `quota` whose counted videos fall
// on the given Shanghai days of May 2026.
inline AccountProject sampleProject(const QString &id, const QString &name,
                                    const QString &status = QStringLiteral("合作中"),
                                    qint64 quota = 4, const QList<int> &days = {})
{
    AccountProject p;
    p.id = id;
    p.name = name;
    p.cooperationStatus = status;
    p.status = status;
    p.quotaCount = quota;
    for (int day : days) {
        PublishedVideo v;
        v.id = id + QStringLiteral("-v") + QString::number(day);
        v.publishedOn = shanghai(2026, 5, day, 20);
        p.videos << v;
    }
    return p;
}

inline QStringList idsOf(const QList<AccountProject> &projects)
{
    QStringList ids;
    for (const AccountProject &project : projects)
        ids << project.id;
    return ids;
}
