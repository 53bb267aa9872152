/*
 * Brings the host widgets on screen into line with the sheet stack's entries. reconcile() compares
 * the entries kept in m_shown with the stack's, takes off the hosts whose sheet has gone, opens
 * hosts for new sheets and carries the others over. The close callback given to a host changes
 * only the stack; the widget itself goes at the next reconcile() that misses its entry.
 */
#include "SheetReconciler.h"

#include "MacOverlayHost.h"
#include "OverlaySlot.h"
#include "PageRegistry.h"
#include "SheetStack.h"

#include <QLoggingCategory>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(sheetLog, "com.kelvra.app.sheets")

bool containsSheet(const QList<SheetEntry> &entries, const SheetEntry &entry)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const SheetEntry &e) { return e.isSameSheet(entry); });
}

} // namespace

// Sheets match by kind and id, so a new layer or host state alone gives neither a close nor an
// open. Shown [A, B] and wanted [B, C] give close {0}, an index into `shown`, and open {1}, an
// index into `wanted`.
SheetReconciler::Plan SheetReconciler::plan(const QList<SheetEntry> &shown,
                                            const QList<SheetEntry> &wanted)
{
    Plan plan;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (!containsSheet(wanted, shown.at(i)))
            plan.close << i;
    }
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (!containsSheet(shown, wanted.at(i)))
            plan.open << i;
    }
    return plan;
}

SheetReconciler::SheetReconciler(const PageRegistry &registry, PageContext context,
                                 QWidget *hostParent)
    : m_registry(registry)
    , m_context(std::move(context))
    , m_hostParent(hostParent)
{ }

SheetReconciler::~SheetReconciler() = default;

void SheetReconciler::reconcile()
{
    if (!m_context.sheets)
        return;
    const QList<SheetEntry> &wanted = m_context.sheets->entries();
    QList<SheetEntry> shownEntries;
    for (const Shown &shown : std::as_const(m_shown))
        shownEntries << shown.entry;
    const Plan plan = SheetReconciler::plan(shownEntries, wanted);

    for (qsizetype index : plan.close)
        OverlaySlots::takeOffScreen(m_shown.at(index).host);

    // Built in the order of `wanted`, which the raising below and hosts() rely on.
    QList<Shown> next;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const SheetEntry &entry = wanted.at(i);
        if (plan.open.contains(i)) {
            // An entry whose open() gave null is recorded as well, so it counts as shown and is
            // not tried again while it stays in the stack.
            next << Shown {entry, open(entry)};
            continue;
        }
        for (const Shown &shown : std::as_const(m_shown)) {
            if (shown.entry.isSameSheet(entry))
                next << Shown {entry, shown.host};
        }
    }
    m_shown = next;

    // Later entries lie above earlier ones.
    for (const Shown &shown : std::as_const(m_shown)) {
        if (shown.host)
            shown.host->raise();
    }
}

MacOverlayHost *SheetReconciler::open(const SheetEntry &entry)
{
    const PageRegistry::SheetFactory *factory = m_registry.sheet(entry.kind);
    if (!factory || !m_hostParent) {
        qCWarning(sheetLog) << "no host for the sheet kind" << entry.kind;
        return nullptr;
    }
    // The callback holds a guarded pointer and copies of the strings, so it can still run after
    // the entry or the stack has gone.
    QPointer<SheetStack> stack = m_context.sheets;
    const QString kind = entry.kind;
    const QString id = entry.id;
    auto close = [stack, kind, id] {
        if (stack)
            stack->dismiss(kind, id);
    };
    MacOverlayHost *host = (*factory)(entry, m_context, close, m_hostParent);
    OverlaySlots::putOnScreen(host);
    return host;
}

MacOverlayHost *SheetReconciler::host(const QString &kind) const
{
    for (const Shown &shown : m_shown) {
        if (shown.entry.kind == kind)
            return shown.host;
    }
    return nullptr;
}

QList<MacOverlayHost *> SheetReconciler::hosts() const
{
    QList<MacOverlayHost *> hosts;
    for (const Shown &shown : m_shown) {
        if (shown.host)
            hosts << shown.host;
    }
    return hosts;
}
