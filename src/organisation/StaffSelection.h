#pragma once

#include <QObject>
#include <QSet>
#include <QStringList>

// Selection mode of the member list: whether it is on, the picked member ids and whether the
// move menu is open. Picked ids of members no longer shown stay picked.
class StaffSelection : public QObject
{
    Q_OBJECT
public:
    explicit StaffSelection(QObject *parent = nullptr);

    bool isSelecting() const { return m_selecting; }
    const QSet<QString> &selectedIds() const { return m_selected; }
    bool isSelected(const QString &id) const { return m_selected.contains(id); }
    bool isPickingMove() const { return m_pickingMove; }
    void setPickingMove(bool picking);

    // The header's "选择": turning it off empties the picks and closes the move menu.
    void toggleSelecting();
    void toggle(const QString &id);
    // Select-all over the selectable ids shown: turns selection on; deselects them when all
    // are picked, else picks them all.
    void toggleAll(const QStringList &selectable);
    bool allSelected(const QStringList &selectable) const;
    void clearPicks();
    // Selection mode off, nothing picked, the menu closed.
    void end();

signals:
    void changed();

private:
    bool m_selecting = false;
    bool m_pickingMove = false;
    QSet<QString> m_selected;
};
