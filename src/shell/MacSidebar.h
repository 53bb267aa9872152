#pragma once

#include "AppTab.h"

#include <QList>
#include <QWidget>

class MacSidebarTabButton;
class QVBoxLayout;

// The 96-point column of page buttons at the window's leading edge: the allowed main pages on
// top, the notice and profile pages at the bottom.
class MacSidebar : public QWidget
{
    Q_OBJECT
public:
    explicit MacSidebar(QWidget *parent = nullptr);

    // Home, tasks, projects, film studies, then finance when it may be seen; those allowed.
    static QList<AppTab> mainTabs(bool showsFinance, const QList<AppTab> &allowedTabs);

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
    MacSidebarTabButton *makeButton(AppTab tab);

    AppTab m_selection = AppTab::Home;
    bool m_showsNoticeDot = false;
    bool m_showsFinance = false;
    QList<AppTab> m_allowedTabs;
    QVBoxLayout *m_layout;
    QList<MacSidebarTabButton *> m_buttons;
};
