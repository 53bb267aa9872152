/*
 * Holds the list of open sheets and emits changed() once the list has been altered. The removing
 * calls stay silent when nothing matched, while present() emits each time, as it does not compare
 * the new entry with the old.
 */
#include "SheetStack.h"

#include <algorithm>

SheetStack::SheetStack(QObject *parent)
    : QObject(parent)
{ }

// The pointer leads into m_entries, so it holds only until the list next changes.
const SheetEntry *SheetStack::find(const QString &kind) const
{
    for (const SheetEntry &entry : m_entries) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

void SheetStack::present(SheetEntry entry)
{
    const auto same = std::find_if(m_entries.begin(), m_entries.end(),
                                   [&](const SheetEntry &e) { return e.kind == entry.kind; });
    if (same != m_entries.end()) {
        *same = std::move(entry);
    } else {
        // The first entry of a higher layer: with layers 0, 0, 2 a new sheet of layer 0 or 1 goes
        // in at index 2.
        const auto above = std::find_if(m_entries.begin(), m_entries.end(),
                                        [&](const SheetEntry &e) { return e.layer > entry.layer; });
        m_entries.insert(above, std::move(entry));
    }
    emit changed();
}

void SheetStack::dismiss(const QString &kind)
{
    if (m_entries.removeIf([&](const SheetEntry &e) { return e.kind == kind; }) > 0)
        emit changed();
}

void SheetStack::dismiss(const QString &kind, const QString &id)
{
    if (m_entries.removeIf([&](const SheetEntry &e) { return e.kind == kind && e.id == id; }) > 0)
        emit changed();
}

void SheetStack::pageChanged(AppTab tab)
{
    const auto belongsElsewhere
        = [tab](const SheetEntry &e) { return e.closesOnLeaving && *e.closesOnLeaving != tab; };
    if (m_entries.removeIf(belongsElsewhere) > 0)
        emit changed();
}

void SheetStack::clear()
{
    if (m_entries.isEmpty())
        return;
    m_entries.clear();
    emit changed();
}
