#include "PageRegistry.h"

void PageRegistry::addPage(AppTab tab, Page page)
{
    m_pages.insert(tab, std::move(page));
}

const PageRegistry::Page *PageRegistry::page(AppTab tab) const
{
    const auto found = m_pages.constFind(tab);
    return found == m_pages.constEnd() ? nullptr : &*found;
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
