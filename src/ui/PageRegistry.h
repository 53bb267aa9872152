#pragma once

#include "PageDescriptor.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>

class MacOverlayHost;
struct SheetEntry;

// The pages of the main window, each as its library describes it, and the host each kind of
// sheet is built in. Each page library adds its own page and sheets; the main window knows none
// of them.
class PageRegistry
{
public:
    using OnShow = PageDescriptor::OnShow;
    // `close` removes the entry from the stack; the host calls it as its onClose.
    using SheetFactory
        = std::function<MacOverlayHost *(const SheetEntry &entry, const PageContext &context,
                                         std::function<void()> close, QWidget *parent)>;

    // A later registration for the same tab or kind replaces the earlier one.
    void addPage(PageDescriptor page);
    // A page of a model class constructed from (context, parent) and a widget class
    // constructed from (model, parent).
    template<class Model, class Widget> void addPage(PageDescriptor page)
    {
        page.makeModel = [](const PageContext &context, QObject *parent) -> PageModel * {
            return new Model(context, parent);
        };
        page.makeWidget = [](PageModel *model, QWidget *parent) -> QWidget * {
            return new Widget(static_cast<Model *>(model), parent);
        };
        addPage(std::move(page));
    }
    bool hasPage(AppTab tab) const { return m_pages.contains(tab); }
    // Null when no library registered the tab.
    const PageDescriptor *page(AppTab tab) const;
    // Every registered page by rank.
    QList<const PageDescriptor *> pages() const;

    void addSheet(const QString &kind, SheetFactory factory);
    bool hasSheet(const QString &kind) const { return m_sheets.contains(kind); }
    const SheetFactory *sheet(const QString &kind) const;

private:
    QMap<AppTab, PageDescriptor> m_pages;
    QHash<QString, SheetFactory> m_sheets;
};
