#include "ProfilePaneList.h"

#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

ProfilePaneList::ProfilePaneList(QWidget *parent)
    : QScrollArea(parent)
    , m_column(new QWidget)
    , m_layout(new QVBoxLayout(m_column))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    viewport()->setAutoFillBackground(false);
    m_column->setAutoFillBackground(false);
    m_layout->setContentsMargins(28, 16, 28, 16);
    m_layout->setSpacing(4);
    m_layout->addStretch(1);
    setWidget(m_column);
    m_column->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ProfilePaneList::buildNearViewport);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &ProfilePaneList::buildNearViewport);
}

void ProfilePaneList::addRow(QWidget *row)
{
    m_layout->insertWidget(m_layout->count() - 1, row);
}

void ProfilePaneList::setRows(int count, RowFactory factory)
{
    while (m_layout->count() > 1) {
        QLayoutItem *item = m_layout->takeAt(0);
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    m_factory = std::move(factory);
    m_count = std::max(0, count);
    m_built = 0;
    buildNearViewport();
}

void ProfilePaneList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    buildNearViewport();
}

void ProfilePaneList::buildNearViewport()
{
    if (!m_factory || m_built >= m_count)
        return;
    const QScrollBar *bar = verticalScrollBar();
    // Build a batch while the end of the built rows is within a viewport of the visible part.
    const bool nearEnd = bar->maximum() - bar->value() < viewport()->height();
    if (m_built > 0 && !nearEnd)
        return;
    const int until = std::min(m_count, m_built + batchSize);
    for (; m_built < until; ++m_built) {
        if (QWidget *row = m_factory(m_built))
            addRow(row);
    }
}
