#pragma once

#include "AppTab.h"

#include <QHash>
#include <QMap>
#include <QString>

#include <functional>

class MacOverlayHost;
class PageModel;
class QObject;
class QWidget;
struct PageContext;
struct SheetEntry;

// Which page the main window shows for each tab and which host it builds for each kind of
// sheet. Each page library adds its own page and sheets; the main window knows none of them.
class PageRegistry
{
public:
    // Whether a page shown again keeps its state or starts from its defaults.
    enum class OnShow { KeepState, Reset };

    using ModelFactory = std::function<PageModel *(const PageContext &context, QObject *parent)>;
    using WidgetFactory
        = std::function<QWidget *(const PageContext &context, PageModel *model, QWidget *parent)>;
    // `close` removes the entry from the stack; the host calls it as its onClose.
    using SheetFactory
        = std::function<MacOverlayHost *(const SheetEntry &entry, const PageContext &context,
                                         std::function<void()> close, QWidget *parent)>;

    struct Page
    {
        ModelFactory makeModel; // may be empty: the page keeps no state of its own
        WidgetFactory makeWidget;
        OnShow onShow = OnShow::Reset;
    };

    // A later registration for the same tab or kind replaces the earlier one.
    void addPage(AppTab tab, Page page);
    // A page of a model class constructed from (context, parent) and a widget class
    // constructed from (model, parent).
    template<class Model, class Widget> void addPage(AppTab tab, OnShow onShow = OnShow::Reset)
    {
        addPage(tab,
                Page {[](const PageContext &context, QObject *parent) -> PageModel * {
                          return new Model(context, parent);
                      },
                      [](const PageContext &, PageModel *model, QWidget *parent) -> QWidget * {
                          return new Widget(static_cast<Model *>(model), parent);
                      },
                      onShow});
    }
    bool hasPage(AppTab tab) const { return m_pages.contains(tab); }
    // Null when no library registered the tab.
    const Page *page(AppTab tab) const;

    void addSheet(const QString &kind, SheetFactory factory);
    bool hasSheet(const QString &kind) const { return m_sheets.contains(kind); }
    const SheetFactory *sheet(const QString &kind) const;

private:
    QMap<AppTab, Page> m_pages;
    QHash<QString, SheetFactory> m_sheets;
};
