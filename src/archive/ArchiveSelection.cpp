/*
 * Holds the set of chosen ids for a TrashPageModel and works out from it what the batch bar may
 * show and run. The batch queries match that set against the page's current selectable ids or
 * rows, so an id that has left the list is not counted. The toggles end with m_page.notify() so
 * that the view draws again, while exitSelectMode, prune and deselect change the state silently
 * and leave notifying to the caller.
 */
#include "ArchiveSelection.h"

#include "ArchiveDeletion.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "TrashPageModel.h"

ArchiveSelection::ArchiveSelection(TrashPageModel &page)
    : QObject(&page)
    , m_page(page)
{ }

bool ArchiveSelection::isSelectedRestorableRecord(const AppTrashRecord &record) const
{
    return m_selectedIds.contains(record.id) && m_page.isRestorable(record);
}

QStringList ArchiveSelection::selectedSelectableIds() const
{
    QStringList ids;
    if (m_selectedIds.isEmpty())
        return ids;
    // Walking the selectable ids instead of the set gives list order, as a QSet has none. With a,
    // b, c selectable and c, a, x chosen, the result is a, c.
    for (const QString &id : m_page.selectableIds()) {
        if (m_selectedIds.contains(id))
            ids << id;
    }
    return ids;
}

bool ArchiveSelection::allSelected() const
{
    const QStringList &selectable = m_page.selectableIds();
    // std::all_of is true for an empty range, so without this check an empty list would count as
    // fully selected.
    return !selectable.isEmpty()
        && std::all_of(selectable.cbegin(), selectable.cend(),
                       [this](const QString &id) { return m_selectedIds.contains(id); });
}

qsizetype ArchiveSelection::batchRestoreCount() const
{
    if (m_page.isTaskKind())
        return selectedSelectableIds().size();
    // Selected records that cannot be restored are left out, so this can be lower than the number
    // of selected ids.
    return std::count_if(
        m_page.rows().cbegin(), m_page.rows().cend(),
        [this](const AppTrashRecord &record) { return isSelectedRestorableRecord(record); });
}

bool ArchiveSelection::canSelect() const
{
    if (!m_page.isTaskKind())
        return true;
    const SessionStore *store = m_page.store();
    if (!store)
        return false;
    return store->permissions().canManageTasks() || m_page.deletion().mayDeleteTasks();
}

bool ArchiveSelection::showsBatchRestore() const
{
    return !m_page.isTaskKind()
        || (m_page.store() && m_page.store()->permissions().canManageTasks());
}

bool ArchiveSelection::showsBatchDelete() const
{
    // For deleted records the right alone shows the button, even with nothing chosen. For tasks it
    // also disappears while busy or without a selection.
    if (!m_page.isTaskKind())
        return m_page.deletion().mayPurgeAny();
    return canBatchDelete();
}

bool ArchiveSelection::canBatchRestore() const
{
    if (m_page.isBusy())
        return false;
    if (!m_page.isTaskKind())
        return batchRestoreCount() > 0;
    return m_page.store() && m_page.store()->permissions().canManageTasks()
        && !selectedSelectableIds().isEmpty();
}

bool ArchiveSelection::canBatchDelete() const
{
    if (m_page.isBusy())
        return false;
    const QStringList chosenIds = selectedSelectableIds();
    if (chosenIds.isEmpty())
        return false;
    if (m_page.isTaskKind())
        return m_page.deletion().mayDeleteTasks();
    // Every chosen record needs the right of its kind.
    const QSet<QString> chosen(chosenIds.cbegin(), chosenIds.cend());
    for (const AppTrashRecord &record : m_page.rows()) {
        if (chosen.contains(record.id) && !m_page.deletion().mayPurge(record))
            return false;
    }
    return true;
}

void ArchiveSelection::toggleSelecting()
{
    if (m_selecting) {
        exitSelectMode();
    } else {
        m_selecting = true;
    }
    m_page.notify();
}

void ArchiveSelection::exitSelectMode()
{
    m_selecting = false;
    m_selectedIds.clear();
    // A batch confirmation still pending would refer to the selection just cleared.
    m_page.restore().setPendingBatchRestore(false);
    m_page.deletion().setPendingBatchDelete(false);
}

void ArchiveSelection::toggleSelection(const QString &id)
{
    // Ids that are not selectable ("work_" tasks) are left alone.
    if (!m_selecting || m_page.isBusy() || !m_page.selectableIds().contains(id))
        return;
    // remove() returns false when the id was absent, so one call both tests and deselects.
    if (!m_selectedIds.remove(id))
        m_selectedIds.insert(id);
    m_page.notify();
}

void ArchiveSelection::toggleSelectAll()
{
    const QStringList &selectable = m_page.selectableIds();
    // A partial selection is filled up first: with 2 of 3 chosen this adds the third, and the next
    // call clears all three.
    if (allSelected()) {
        for (const QString &id : selectable)
            m_selectedIds.remove(id);
    } else {
        for (const QString &id : selectable)
            m_selectedIds.insert(id);
    }
    m_page.notify();
}

void ArchiveSelection::prune()
{
    if (m_selectedIds.isEmpty())
        return;
    const QStringList &selectable = m_page.selectableIds();
    const QSet<QString> kept(selectable.cbegin(), selectable.cend());
    m_selectedIds.intersect(kept);
}

void ArchiveSelection::deselect(const QStringList &ids)
{
    for (const QString &id : ids)
        m_selectedIds.remove(id);
}
