#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Lists of one id that repeat across the tasks made in one pass (a person's tasks name them
// alike), each list made once and shared by every task that holds it.
class SharedIdLists
{
public:
    QStringList listOf(const QString &id);

private:
    QHash<QString, QStringList> m_lists;
};
