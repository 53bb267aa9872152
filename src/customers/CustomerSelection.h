#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>

// The customers page's select mode: whether it is on, the chosen ids (which may include
// customers the filter hides; only visible ones count) and the batch confirmation asked for.
class CustomerSelection : public QObject
{
    Q_OBJECT
public:
    explicit CustomerSelection(QObject *parent = nullptr);

    bool isSelecting() const { return m_selecting; }
    // Turning it off forgets the choice and the confirmation.
    void toggleSelecting();
    // Off, nothing chosen, no confirmation: a change of filter, another account.
    void end();
    const QSet<QString> &selectedIds() const { return m_selectedIds; }
    bool isSelected(const QString &id) const { return m_selectedIds.contains(id); }
    // Only in select mode.
    void toggle(const QString &id);
    // Every visible id chosen, or, when all of them already are, none of them; ids the filter
    // hides stay as they are.
    void toggleAll(const QStringList &visibleIds, bool allVisibleSelected);
    void forget(const QStringList &ids);
    bool pendingBatchDelete() const { return m_pendingBatchDelete; }
    void setPendingBatchDelete(bool pending);

signals:
    void changed();

private:
    bool m_selecting = false;
    QSet<QString> m_selectedIds;
    bool m_pendingBatchDelete = false;
};
