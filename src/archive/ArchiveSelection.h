#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>

struct AppTrashRecord;
class TrashPageModel;

// The archive's select mode: the chosen ids, which of them count, and whether the batch
// actions may run. Only selectable ids are taken ("work_" tasks never are).
class ArchiveSelection : public QObject
{
    Q_OBJECT
public:
    explicit ArchiveSelection(TrashPageModel &page);

    bool isSelecting() const { return m_selecting; }
    const QSet<QString> &selectedIds() const { return m_selectedIds; }
    bool isSelected(const QString &id) const { return m_selectedIds.contains(id); }
    bool isSelectedRestorableRecord(const AppTrashRecord &record) const;
    // The selectable ids that are selected, in list order.
    QStringList selectedSelectableIds() const;
    bool allSelected() const;
    // The number the batch-restore confirmation names.
    qsizetype batchRestoreCount() const;

    bool canSelect() const;
    bool showsBatchRestore() const;
    bool showsBatchDelete() const;
    bool canBatchRestore() const;
    bool canBatchDelete() const;

    void toggleSelecting();
    void exitSelectMode();
    void toggleSelection(const QString &id);
    void toggleSelectAll();
    // Keeps only the selected ids that are still selectable.
    void prune();
    void deselect(const QStringList &ids);

private:
    TrashPageModel &m_page;
    bool m_selecting = false;
    QSet<QString> m_selectedIds;
};
