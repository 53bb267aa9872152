#pragma once

#include "PageContext.h"
#include "SheetEntry.h"

#include <QList>
#include <QPointer>

class MacOverlayHost;
class PageRegistry;
class QWidget;
class SheetStack;

// Shows the sheet stack: one host per entry, made from the registry when its entry appears,
// kept while the entry shows the same subject, removed when the entry goes, and raised in the
// stack's order.
class SheetReconciler
{
public:
    // What changes between the sheets shown and the sheets wanted: indexes into each list.
    struct Plan
    {
        QList<qsizetype> close;
        QList<qsizetype> open;
    };
    static Plan plan(const QList<SheetEntry> &shown, const QList<SheetEntry> &wanted);

    // Hosts are children of `hostParent`; the context's sheet stack is the one shown.
    SheetReconciler(const PageRegistry &registry, PageContext context, QWidget *hostParent);
    ~SheetReconciler();

    void reconcile();
    // The host of the entry of that kind, null when none shows.
    MacOverlayHost *host(const QString &kind) const;
    // Bottom first.
    QList<MacOverlayHost *> hosts() const;

private:
    struct Shown
    {
        SheetEntry entry;
        QPointer<MacOverlayHost> host;
    };

    MacOverlayHost *open(const SheetEntry &entry);

    const PageRegistry &m_registry;
    PageContext m_context;
    QPointer<QWidget> m_hostParent;
    QList<Shown> m_shown;
};
