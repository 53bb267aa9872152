#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include "MacWindowDimmer.h"

// The one dimmer of the process: overlays that do not cover the window report the hole of
// their panel here, and the newest live hole decides where the dimmer sits and what it leaves
// undimmed. Closed overlays are retired for the rest of the run.
class MacWindowDimmerBox
{
public:
    struct Entry
    {
        QPointer<QWidget> window; // the window's content widget; holes are in its coordinates
        QUuid sourceID;
        QRectF hole; // null: no hole
    };

    static MacWindowDimmerBox &shared();

    void report(const QUuid &owner, const QUuid &sourceID, QWidget *window, const QRectF &hole);
    void clearHole(const QUuid &owner, const QUuid &sourceID);
    void retire(const QUuid &owner);
    bool isRetired(const QUuid &owner) const { return m_retired.contains(owner); }
    void refresh();

    MacWindowDimmer *view() const { return m_view; }
    const QList<QUuid> &order() const { return m_order; }
    const QHash<QUuid, Entry> &entries() const { return m_entries; }

private:
    QPointer<MacWindowDimmer> m_view;
    QHash<QUuid, Entry> m_entries;
    QList<QUuid> m_order;
    QSet<QUuid> m_retired;
};
