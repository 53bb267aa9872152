/*
 * Keeps page descriptors by tab and sheet factories by kind, and hands out pointers into its own
 * maps, so a pointer must not be held across a later registration.
 */
#include "PageRegistry.h"

#include <algorithm>

void PageRegistry::addPage(PageDescriptor page)
{
    const AppTab tab = page.tab;
    m_pages.insert(tab, std::move(page));
}

const PageDescriptor *PageRegistry::page(AppTab tab) const
{
    const auto found = m_pages.constFind(tab);
    return found == m_pages.constEnd() ? nullptr : &*found;
}

QList<const PageDescriptor *> PageRegistry::pages() const
{
    QList<const PageDescriptor *> pages;
    for (const PageDescriptor &page : m_pages)
        pages << &page;
    // Pages of equal order keep the map's tab order: ranks 2, 1, 1 come out as 1, 1, 2, with the
    // lower tab first among the equals.
    std::stable_sort(
        pages.begin(), pages.end(),
        [](const PageDescriptor *a, const PageDescriptor *b) { return a->order < b->order; });
    return pages;
}

void PageRegistry::addSheet(const QString &kind, SheetFactory factory)
{
    m_sheets.insert(kind, std::move(factory));
}

const PageRegistry::SheetFactory *PageRegistry::sheet(const QString &kind) const
{
    const auto found = m_sheets.constFind(kind);
    return found == m_sheets.constEnd() ? nullptr : &*found;
}
