/*
 * Builds a column of page buttons from the registry and keeps their look in step with the
 * sidebar's state. A change in which pages may show goes through rebuild(), which deletes and
 * remakes the buttons; a change of selection or notice dot only goes through refreshButtons(). A
 * click changes no state here: it emits selectRequested(), and the look follows once
 * setSelection() is called.
 */
#include "MacSidebar.h"

#include "KitMetrics.h"
#include "MacSidebarTabButton.h"
#include "PageRegistry.h"
#include "Palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

MacSidebar::MacSidebar(const PageRegistry &registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("macSidebar"));
    setFixedWidth(KitMetrics::sidebarWidth);
    m_layout->setContentsMargins(KitMetrics::sidebarInset, KitMetrics::sidebarTop,
                                 KitMetrics::sidebarInset, KitMetrics::sidebarBottom);
    m_layout->setSpacing(KitMetrics::controlSpacing);
    rebuild();
}

// Keeps the order of registry.pages(). An empty allowed list yields no tabs, so the column has no
// buttons until setAllowedTabs() is given some.
QList<AppTab> MacSidebar::groupTabs(const PageRegistry &registry, int place, bool showsFinance,
                                    const QList<AppTab> &allowedTabs)
{
    QList<AppTab> tabs;
    for (const PageDescriptor *page : registry.pages()) {
        if (int(page->place) == place && allowedTabs.contains(page->tab)
            && (showsFinance || !page->needsFinanceRight))
            tabs << page->tab;
    }
    return tabs;
}

QList<AppTab> MacSidebar::mainTabs(const PageRegistry &registry, bool showsFinance,
                                   const QList<AppTab> &allowedTabs)
{
    return groupTabs(registry, int(PageDescriptor::Place::Top), showsFinance, allowedTabs);
}

void MacSidebar::setSelection(AppTab tab)
{
    if (m_selection == tab)
        return;
    // The tab need not have a button: then none looks selected, and the value is kept for the next
    // rebuild.
    m_selection = tab;
    refreshButtons();
}

void MacSidebar::setShowsNoticeDot(bool shows)
{
    if (m_showsNoticeDot == shows)
        return;
    m_showsNoticeDot = shows;
    refreshButtons();
}

void MacSidebar::setShowsFinance(bool shows)
{
    if (m_showsFinance == shows)
        return;
    m_showsFinance = shows;
    rebuild();
}

void MacSidebar::setAllowedTabs(const QList<AppTab> &tabs)
{
    if (m_allowedTabs == tabs)
        return;
    m_allowedTabs = tabs;
    rebuild();
}

QList<MacSidebarTabButton *> MacSidebar::buttons() const
{
    return m_buttons;
}

// Null when the tab is filtered out. The pointer is good only until the next rebuild().
MacSidebarTabButton *MacSidebar::button(AppTab tab) const
{
    for (MacSidebarTabButton *button : m_buttons) {
        if (button->item() == tab)
            return button;
    }
    return nullptr;
}

MacSidebarTabButton *MacSidebar::makeButton(const PageDescriptor &page)
{
    const AppTab tab = page.tab;
    auto *button = new MacSidebarTabButton(page, this);
    connect(button, &QAbstractButton::clicked, this, [this, tab] { emit selectRequested(tab); });
    m_buttons << button;
    m_layout->addWidget(button, 0, Qt::AlignHCenter);
    return button;
}

void MacSidebar::rebuild()
{
    // takeAt() gives up ownership of the item but leaves its widget alive, so both are deleted.
    // Spacing and stretch items have no widget, and deleting null does nothing.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The list does not own the buttons; left as it was, refreshButtons() would reach deleted
    // ones.
    m_buttons.clear();
    // Room under the window buttons.
    m_layout->addSpacing(12 + 28);
    for (AppTab tab : mainTabs(m_registry, m_showsFinance, m_allowedTabs))
        makeButton(*m_registry.page(tab));
    // The stretch takes the spare height and so pushes the foot group to the bottom.
    m_layout->addStretch(1);
    for (AppTab tab :
         groupTabs(m_registry, int(PageDescriptor::Place::Foot), m_showsFinance, m_allowedTabs))
        makeButton(*m_registry.page(tab));
    // New buttons know neither the current selection nor the dot, so both are applied again.
    refreshButtons();
}

void MacSidebar::refreshButtons()
{
    for (MacSidebarTabButton *button : m_buttons) {
        button->setSelected(button->item() == m_selection);
        // The same flag goes to each button; one whose page has no attention title drops it.
        button->setShowsDot(m_showsNoticeDot);
    }
}

void MacSidebar::paintEvent(QPaintEvent *)
{
    // The divider at the trailing edge, fading in and out at both ends.
    QPainter painter(this);
    const QRectF line(width() - 1, 0, 1, height());
    QLinearGradient gradient(line.topLeft(), line.bottomLeft());
    const QColor ink = Palette::withOpacity(Palette::inkColor(), 0.12);
    const auto stop = [&](double at, double opacity) {
        gradient.setColorAt(at, Palette::withOpacity(ink, opacity));
    };
    // The stops mirror each other about the middle: at a height of 600 the line is strongest from
    // 180 to 420.
    stop(0, 0);
    stop(0.1, 0.18);
    stop(0.22, 0.7);
    stop(0.3, 1);
    stop(0.7, 1);
    stop(0.78, 0.7);
    stop(0.9, 0.18);
    stop(1, 0);
    painter.fillRect(line, gradient);
}
