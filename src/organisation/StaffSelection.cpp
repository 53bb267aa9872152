/*
 * Holds the selection state of the member list and emits `changed` once per call, after all fields
 * are updated, so listeners never read a half-finished state. setPickingMove(), clearPicks() and
 * end() stay silent when nothing would change, while the toggles always emit.
 */
#include "StaffSelection.h"

StaffSelection::StaffSelection(QObject *parent)
    : QObject(parent)
{ }

void StaffSelection::setPickingMove(bool picking)
{
    if (m_pickingMove == picking)
        return;
    m_pickingMove = picking;
    emit changed();
}

void StaffSelection::toggleSelecting()
{
    m_selecting = !m_selecting;
    if (!m_selecting) {
        m_selected.clear();
        m_pickingMove = false;
    }
    emit changed();
}

void StaffSelection::toggle(const QString &id)
{
    // remove() returns false when the id was not there, so one call both tests and unpicks.
    if (!m_selected.remove(id))
        m_selected.insert(id);
    emit changed();
}

bool StaffSelection::allSelected(const QStringList &selectable) const
{
    // all_of is true for an empty range; without the first test an empty list would count as fully
    // selected.
    return !selectable.isEmpty()
        && std::all_of(selectable.cbegin(), selectable.cend(),
                       [this](const QString &id) { return m_selected.contains(id); });
}

void StaffSelection::toggleAll(const QStringList &selectable)
{
    m_selecting = true;
    // With a picked out of [a, b] this picks both, and the next call removes both. Picked ids
    // outside the list are left alone.
    if (allSelected(selectable)) {
        for (const QString &id : selectable)
            m_selected.remove(id);
    } else {
        for (const QString &id : selectable)
            m_selected.insert(id);
    }
    emit changed();
}

void StaffSelection::clearPicks()
{
    if (m_selected.isEmpty())
        return;
    m_selected.clear();
    emit changed();
}

void StaffSelection::end()
{
    if (!m_selecting && m_selected.isEmpty() && !m_pickingMove)
        return;
    m_selecting = false;
    m_selected.clear();
    m_pickingMove = false;
    emit changed();
}
