/*
 * Lays the filter tabs out in a row inside a scroll area without visible bars. A tab's click goes
 * out as tabPressed with its title, and nothing lights up until the owner calls setSelected. The
 * row is sized by hand in fitRow, at construction and on every resize.
 */
#include "NoticeTabBar.h"

#include "NoticeFilterTab.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int rowPadding = 10;
constexpr int tabSpacing = 6;

} // namespace

NoticeTabBar::NoticeTabBar(const QStringList &tabs, QWidget *parent)
    : QWidget(parent)
    , m_scroll(new QScrollArea(this))
    , m_row(new QWidget)
{
    setObjectName(QStringLiteral("noticeTabBar"));
    // The capsules' shadows spill over the bar's own 29 points.
    setFixedHeight(NoticeFilterTab::height + 2 * NoticeFilterTab::shadowRoom);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);
    auto *layout = new QHBoxLayout(m_row);
    // The tabs bring 3 points of shadow room themselves, so a margin of 10 - 3 = 7 puts the outer
    // capsules 10 points from the row's ends.
    layout->setContentsMargins(rowPadding - NoticeFilterTab::shadowRoom, 0,
                               rowPadding - NoticeFilterTab::shadowRoom, 0);
    // Comes to 6 - 2 * 3 = 0: the shadow room of two neighbours already makes the 6-point gap.
    layout->setSpacing(tabSpacing - 2 * NoticeFilterTab::shadowRoom);
    layout->addStretch(1);
    for (const QString &title : tabs) {
        auto *tab = new NoticeFilterTab(title, false, m_row);
        // Named by the title as passed in, not the localized text; setSelected finds the tab by
        // this name.
        tab->setObjectName(QStringLiteral("noticeFilterTab-") + title);
        connect(tab, &QAbstractButton::clicked, this, [this, title] { emit tabPressed(title); });
        layout->addWidget(tab);
        m_tabs << tab;
    }
    m_scroll->setWidget(m_row);
    // Set after setWidget, which turns the fill on.
    m_row->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    fitRow();
}

void NoticeTabBar::setSelected(const QString &tab)
{
    m_selected = tab;
    // A title that matches no tab turns them all off.
    for (NoticeFilterTab *filter : m_tabs)
        filter->setOn(filter->objectName() == QStringLiteral("noticeFilterTab-") + tab);
}

void NoticeTabBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitRow();
}

void NoticeTabBar::fitRow()
{
    m_scroll->setGeometry(rect());
    // At least as wide as the bar, the tabs at its trailing edge; wider rows scroll.
    const int wanted = m_row->layout()->sizeHint().width();
    m_row->resize(std::max(wanted, width()), height());
    // Each fit scrolls to the trailing end, so a resize drops the user's scroll position.
    m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->maximum());
}
