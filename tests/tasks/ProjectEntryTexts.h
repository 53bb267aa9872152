#pragma once

#include "TaskPageRules.h"

#include <QStringList>

// The task centre's project chips as "id|name|count" texts, for comparing and printing.
inline QStringList projectEntryTexts(const QList<ProjectFilterEntry> &entries)
{
    QStringList texts;
    for (const ProjectFilterEntry &entry : entries)
        texts << entry.id + QLatin1Char('|') + entry.name + QLatin1Char('|')
                + QString::number(entry.count);
    return texts;
}
