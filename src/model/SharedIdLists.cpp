/*
 * Keeps a one-entry list per id and returns implicitly shared copies.
 */
#include "SharedIdLists.h"

QStringList SharedIdLists::listOf(const QString &id)
{
    auto found = m_lists.find(id);
    if (found == m_lists.end())
        found = m_lists.insert(id, QStringList {id});
    return *found;
}
