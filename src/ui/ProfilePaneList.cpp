/*
 * Fills a scrolling column in batches, from either an index factory or a keyed factory with a
 * binder; setting one clears the other. Scrolling, a new scroll range and a resize all lead to
 * buildNearViewport(), which adds rows until the built part reaches far enough past the visible
 * part. In keyed mode setKeyedRows() must come before setKeys(), and m_keyedRows holds the row of
 * m_keys.at(i) at index i for the m_built rows so far.
 */
#include "ProfilePaneList.h"

#include "KitMetrics.h"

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
    m_layout->setContentsMargins(KitMetrics::paneInset, 16, KitMetrics::paneInset, 16);
    m_layout->setSpacing(4);
    // The stretch holds the rows at the top and stays the last item: addRow() inserts before it
    // and clearRows() stops when it alone is left.
    m_layout->addStretch(1);
    setWidget(m_column);
    // setWidget() turns the automatic background fill on, so it is switched off again afterwards.
    m_column->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ProfilePaneList::buildNearViewport);
    // New rows lengthen the range once they are laid out, which runs the check again until the end
    // is a viewport away.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &ProfilePaneList::buildNearViewport);
}

void ProfilePaneList::addRow(QWidget *row)
{
    m_layout->insertWidget(m_layout->count() - 1, row);
}

void ProfilePaneList::clearRows()
{
    while (m_layout->count() > 1) {
        QLayoutItem *item = m_layout->takeAt(0);
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    m_keyedRows.clear();
    m_rowByKey.clear();
    m_unplaced.clear();
    // Spare rows are outside the layout, so the loop above does not reach them.
    for (QWidget *row : std::as_const(m_spare))
        row->deleteLater();
    m_spare.clear();
}

void ProfilePaneList::setRows(int count, RowFactory factory)
{
    clearRows();
    m_keyedFactory = {};
    m_binder = {};
    m_keys.clear();
    m_factory = std::move(factory);
    m_count = std::max(0, count);
    m_built = 0;
    buildNearViewport();
}

void ProfilePaneList::setKeyedRows(KeyedFactory factory, Binder binder)
{
    clearRows();
    m_factory = {};
    m_keyedFactory = std::move(factory);
    m_binder = std::move(binder);
    m_keys.clear();
    m_count = 0;
    // Nothing is built yet; the first rows come with setKeys().
    m_built = 0;
}

void ProfilePaneList::setKeys(const QStringList &keys)
{
    if (!m_keyedFactory)
        return;
    // The built rows keep their places while the new list starts with the same keys.
    const int kept = std::min<int>(m_built, keys.size());
    bool samePrefix = true;
    for (int i = 0; i < kept && samePrefix; ++i)
        samePrefix = m_keys.at(i) == keys.at(i);
    // The old keys are needed below to file the rows under what they showed, after m_keys has been
    // replaced.
    const QStringList previous = m_keys;
    m_keys = keys;
    m_count = keys.size();
    if (samePrefix) {
        while (m_built > kept) {
            QWidget *row = m_keyedRows.takeLast();
            m_layout->removeWidget(row);
            row->hide();
            m_spare << row;
            --m_built;
        }
        m_rowByKey.clear();
        for (int i = 0; i < m_built; ++i) {
            m_rowByKey.insert(m_keys.at(i), m_keyedRows.at(i));
            // The key is the same, but what the item shows may have changed, so the row is bound
            // again.
            m_binder(m_keyedRows.at(i), i);
        }
    } else {
        for (int i = 0; i < m_keyedRows.size(); ++i) {
            m_layout->removeWidget(m_keyedRows.at(i));
            m_unplaced.insert(previous.at(i), m_keyedRows.at(i));
        }
        m_keyedRows.clear();
        m_rowByKey.clear();
        m_built = 0;
    }
    buildNearViewport();
    // What the first batches did not take back waits for keys to come.
    for (QWidget *row : std::as_const(m_unplaced)) {
        // The row is out of the layout but still a child of the column, so it would stay visible
        // where it was.
        row->hide();
        m_spare << row;
    }
    m_unplaced.clear();
}

QWidget *ProfilePaneList::keyedRow(int index)
{
    const QString &key = m_keys.at(index);
    QWidget *row = m_unplaced.take(key);
    if (!row && !m_unplaced.isEmpty()) {
        // Rows of keys that left serve before spare ones, so that fewer wait hidden.
        const auto any = m_unplaced.begin();
        row = any.value();
        m_unplaced.erase(any);
    }
    if (!row && !m_spare.isEmpty())
        row = m_spare.takeLast();
    if (!row)
        row = m_keyedFactory(m_column);
    // Appending keeps the list in key order only because the caller asks for index m_built each
    // time.
    m_keyedRows << row;
    m_rowByKey.insert(key, row);
    m_binder(row, index);
    return row;
}

void ProfilePaneList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    buildNearViewport();
}

void ProfilePaneList::buildNearViewport()
{
    if ((!m_factory && !m_keyedFactory) || m_built >= m_count)
        return;
    const QScrollBar *bar = verticalScrollBar();
    // Build a batch while the end of the built rows is within a viewport of the visible part.
    const bool nearEnd = bar->maximum() - bar->value() < viewport()->height();
    // With no rows built the bar may still hold the range of the former list, so the first batch
    // skips the distance test.
    if (m_built > 0 && !nearEnd)
        return;
    // A list of 60 is built up to 24, then 48, then 60.
    const int until = std::min(m_count, m_built + batchSize);
    for (; m_built < until; ++m_built) {
        if (m_keyedFactory) {
            QWidget *row = keyedRow(m_built);
            addRow(row);
            // A spare row was hidden explicitly, and joining a layout does not undo that.
            row->show();
        } else if (QWidget *row = m_factory(m_built)) {
            addRow(row);
        }
    }
}
