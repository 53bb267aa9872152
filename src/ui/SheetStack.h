#pragma once

#include "SheetEntry.h"

#include <QList>
#include <QObject>

// The sheets the main window shows, bottom first. A kind shows at most once: presenting it
// again replaces its entry in place. Entries lie in the order of their layers, and within a
// layer in the order they came.
class SheetStack : public QObject
{
    Q_OBJECT
public:
    explicit SheetStack(QObject *parent = nullptr);

    const QList<SheetEntry> &entries() const { return m_entries; }
    // The entry of that kind, null when none shows.
    const SheetEntry *find(const QString &kind) const;
    bool contains(const QString &kind) const { return find(kind); }

    void present(SheetEntry entry);
    void dismiss(const QString &kind);
    // Only while the entry of that kind still shows that subject: a late close of a sheet
    // that was replaced leaves its successor alone.
    void dismiss(const QString &kind, const QString &id);
    // The page shown is now `tab`: the sheets that belong to another page close.
    void pageChanged(AppTab tab);
    void clear();

signals:
    // Once per call that changed the entries or a host state.
    void changed();

private:
    QList<SheetEntry> m_entries;
};
