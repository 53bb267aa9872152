#pragma once

#include "AppTab.h"

#include <QList>
#include <QWidget>

class MacSidebarTabButton;
class PageRegistry;
struct PageDescriptor;
class QVBoxLayout;

// The 96-point column of page buttons at the window's leading edge: the allowed pages of the
// top group, then at the bottom those of the foot group, each group by rank.
class MacSidebar : public QWidget
{
    Q_OBJECT
public:
    // With the pages of `registry`, which outlives the sidebar.
    explicit MacSidebar(const PageRegistry &registry, QWidget *parent = nullptr);

    // The allowed pages of a group by rank; the finance page only when it may be seen.
    static QList<AppTab> groupTabs(const PageRegistry &registry, int place, bool showsFinance,
                                   const QList<AppTab> &allowedTabs);
    // Those of the top group.
    static QList<AppTab> mainTabs(const PageRegistry &registry, bool showsFinance,
                                  const QList<AppTab> &allowedTabs);

    AppTab selection() const { return m_selection; }
    void setSelection(AppTab tab);
    void setShowsNoticeDot(bool shows);
    void setShowsFinance(bool shows);
    void setAllowedTabs(const QList<AppTab> &tabs);
    // The buttons shown, top to bottom.
    QList<MacSidebarTabButton *> buttons() const;
    MacSidebarTabButton *button(AppTab tab) const;

signals:
    // A button was clicked.
    void selectRequested(AppTab tab);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    void refreshButtons();
    MacSidebarTabButton *makeButton(const PageDescriptor &page);

    const PageRegistry &m_registry;
    AppTab m_selection = AppTab::Home;
    bool m_showsNoticeDot = false;
    bool m_showsFinance = false;
    QList<AppTab> m_allowedTabs;
    QVBoxLayout *m_layout;
    QList<MacSidebarTabButton *> m_buttons;
};
