#pragma once

#include "AppTab.h"
#include "PageContext.h"

#include <QMap>
#include <QPointer>
#include <QStackedWidget>

class PageModel;
class PageRegistry;

// The main window's pages, one above the other: each is made from the registry when it is
// first shown and kept while other pages show; a page that starts afresh is reset when it is
// shown again.
class PageStack : public QStackedWidget
{
    Q_OBJECT
public:
    PageStack(const PageRegistry &registry, PageContext context, QWidget *parent = nullptr);
    ~PageStack() override;

    // The page of the tab, now current; null when no library registered the tab.
    QWidget *showPage(AppTab tab);
    // Made pages only.
    QWidget *page(AppTab tab) const;
    PageModel *model(AppTab tab) const;

protected:
    // A new language: the pages not shown are made again from their models when next shown,
    // so every text they hold is looked up anew; the shown page follows the change itself.
    void changeEvent(QEvent *event) override;

private:
    struct Made
    {
        QPointer<QWidget> widget;
        QPointer<PageModel> model;
    };

    const PageRegistry &m_registry;
    PageContext m_context;
    QMap<AppTab, Made> m_made;
};
