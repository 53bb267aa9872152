/*
 * Keeps the select mode, the chosen ids and the batch request together, and tells of changes
 * through one signal that carries no details, so listeners read the state again.
 */
#include "CustomerSelection.h"

CustomerSelection::CustomerSelection(QObject *parent)
    : QObject(parent)
{ }

void CustomerSelection::toggleSelecting()
{
    m_selecting = !m_selecting;
    if (!m_selecting) {
        m_selectedIds.clear();
        m_pendingBatchDelete = false;
    }
    emit changed();
}

void CustomerSelection::end()
{
    // Already at rest: no signal, so ending twice draws nothing anew.
    if (!m_selecting && m_selectedIds.isEmpty() && !m_pendingBatchDelete)
        return;
    m_selecting = false;
    m_selectedIds.clear();
    m_pendingBatchDelete = false;
    emit changed();
}

void CustomerSelection::toggle(const QString &id)
{
    if (!m_selecting)
        return;
    // remove returns false for an id that was not held, and then it goes in.
    if (!m_selectedIds.remove(id))
        m_selectedIds.insert(id);
    emit changed();
}

void CustomerSelection::toggleAll(const QStringList &visibleIds, bool allVisibleSelected)
{
    for (const QString &id : visibleIds) {
        if (allVisibleSelected)
            m_selectedIds.remove(id);
        else
            m_selectedIds.insert(id);
    }
    emit changed();
}

void CustomerSelection::forget(const QStringList &ids)
{
    for (const QString &id : ids)
        m_selectedIds.remove(id);
    // Sent once after the loop, so listeners see the ids gone together.
    emit changed();
}

void CustomerSelection::setPendingBatchDelete(bool pending)
{
    if (m_pendingBatchDelete == pending)
        return;
    m_pendingBatchDelete = pending;
    emit changed();
}
