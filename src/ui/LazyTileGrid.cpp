#include "LazyTileGrid.h"

#include "FocusChain.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>
#include <utility>

LazyTileGrid::LazyTileGrid(Factory factory, Binder binder, QWidget *parent)
    : QWidget(parent)
    , m_factory(std::move(factory))
    , m_binder(std::move(binder))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setFixedHeight(0);
}

void LazyTileGrid::setScrollArea(QAbstractScrollArea *area)
{
    // A scroll area fills the background of the widget it holds; the grid, translucent, must
    // not, or what lies behind the area shows through it.
    setAutoFillBackground(false);
    if (m_area == area)
        return;
    for (QObject *watched : std::as_const(m_watched)) {
        if (watched)
            watched->removeEventFilter(this);
    }
    m_watched.clear();
    if (m_area) {
        disconnect(m_area->verticalScrollBar(), nullptr, this, nullptr);
        disconnect(m_area->horizontalScrollBar(), nullptr, this, nullptr);
    }
    m_area = area;
    if (area) {
        // What lies between the grid and the view moves the grid in the view without moving
        // the grid in its parent.
        QWidget *viewport = area->viewport();
        for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
            widget->installEventFilter(this);
            m_watched << widget;
            if (widget == viewport)
                break;
        }
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { place(false); });
        connect(area->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { place(false); });
    }
    place(false);
}

void LazyTileGrid::setShape(const Shape &shape)
{
    if (m_shape == shape)
        return;
    m_shape = shape;
    fitSize();
    place(false);
}

void LazyTileGrid::setKeys(const QStringList &keys)
{
    m_keys = keys;
    fitSize();
    place(true);
}

void LazyTileGrid::fitSize()
{
    // The resize this causes places nothing; the caller places once after it.
    const bool wasFitting = std::exchange(m_fitting, true);
    if (m_shape.tileWidth > 0) {
        setFixedWidth(contentWidth());
    } else {
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
    }
    setFixedHeight(contentHeight());
    m_fitting = wasFitting;
}

int LazyTileGrid::contentHeight() const
{
    const int columns = std::max(1, m_shape.columns);
    const int rows = int((m_keys.size() + columns - 1) / columns);
    return m_shape.margins.top() + rows * m_shape.tileHeight
        + std::max(0, rows - 1) * m_shape.rowGap() + m_shape.margins.bottom();
}

int LazyTileGrid::contentWidth() const
{
    const int columns = int(std::min<qsizetype>(std::max(1, m_shape.columns), m_keys.size()));
    return m_shape.margins.left() + columns * m_shape.tileWidth
        + std::max(0, columns - 1) * m_shape.spacing + m_shape.margins.right();
}

int LazyTileGrid::tileWidth() const
{
    if (m_shape.tileWidth > 0)
        return m_shape.tileWidth;
    const int columns = std::max(1, m_shape.columns);
    // As in a grid layout, only the gaps between columns that hold tiles take room.
    const int filled = int(std::clamp<qsizetype>(m_keys.size(), 1, columns));
    const int inner = width() - m_shape.margins.left() - m_shape.margins.right();
    return std::max(0, (inner - (filled - 1) * m_shape.spacing) / columns);
}

QRect LazyTileGrid::tileRect(qsizetype index) const
{
    const int columns = std::max(1, m_shape.columns);
    const int row = int(index / columns);
    const int column = int(index % columns);
    const int w = tileWidth();
    return QRect(m_shape.margins.left() + column * (w + m_shape.spacing),
                 m_shape.margins.top() + row * (m_shape.tileHeight + m_shape.rowGap()), w,
                 m_shape.tileHeight);
}

QRect LazyTileGrid::wantedRect() const
{
    if (!m_area)
        return rect();
    QWidget *viewport = m_area->viewport();
    if (!viewport->isAncestorOf(this))
        return rect();
    const QRect view(mapFrom(viewport, QPoint(0, 0)), viewport->size());
    return view.adjusted(-view.width() / 2, -view.height() / 2, view.width() / 2,
                         view.height() / 2);
}

void LazyTileGrid::place(bool rebindAll)
{
    if (m_fitting)
        return;
    const int columns = std::max(1, m_shape.columns);
    const int stepX = tileWidth() + m_shape.spacing;
    const int stepY = m_shape.tileHeight + m_shape.rowGap();
    const int rows = int((m_keys.size() + columns - 1) / columns);
    const QRect wanted = wantedRect();
    // The rows or columns of `count` that the span from `from` to `to` touches.
    const auto span = [](int from, int to, int origin, int step, int count) {
        if (count <= 0 || step <= 0 || to < origin || from >= origin + count * step)
            return std::pair(0, -1);
        return std::pair(std::clamp((from - origin) / step, 0, count - 1),
                         std::clamp((to - origin) / step, 0, count - 1));
    };
    const auto [firstRow, lastRow]
        = span(wanted.top(), wanted.bottom(), m_shape.margins.top(), stepY, rows);
    const auto [firstColumn, lastColumn]
        = span(wanted.left(), wanted.right(), m_shape.margins.left(), stepX, columns);

    QList<std::pair<qsizetype, QString>> wantedItems;
    QHash<QString, QWidget *> live;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const qsizetype index = qsizetype(row) * columns + column;
            if (index >= m_keys.size())
                break;
            QString key = m_keys.at(index);
            // A key listed twice gets a tile of its own for each place.
            if (live.contains(key))
                key += QLatin1Char('\n') + QString::number(index);
            live.insert(key, m_live.take(key));
            wantedItems << std::pair(index, key);
        }
    }
    // Tiles whose keys left the view serve the keys that came into it, before the spares.
    QList<QWidget *> leaving = m_live.values();
    m_live.clear();
    QList<QWidget *> shown;
    QList<QWidget *> hidden;
    for (const auto &[index, key] : std::as_const(wantedItems)) {
        QWidget *tile = live.value(key);
        const bool kept = tile != nullptr;
        if (!tile) {
            if (!leaving.isEmpty())
                tile = leaving.takeLast();
            else if (!m_spare.isEmpty())
                tile = m_spare.takeLast();
            else
                tile = m_factory(this);
            live.insert(key, tile);
        }
        shown << tile;
        tile->setGeometry(tileRect(index));
        if (!kept || rebindAll)
            m_binder(tile, index);
        if (tile->isHidden())
            hidden << tile;
    }
    for (QWidget *tile : std::as_const(leaving)) {
        tile->hide();
        m_spare << tile;
    }
    m_live = live;
    const bool reordered = shown != m_shown;
    m_shown = shown;
    // Tiles are made later than what stands around the grid and are handed on in no order of
    // the list's: the built ones stand in the list's order where the grid stands.
    if (reordered)
        FocusChain::placeRun(this, m_shown);
    for (QWidget *tile : std::as_const(hidden))
        tile->show();
}

bool LazyTileGrid::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Move)
        && m_watched.contains(watched))
        place(false);
    return QWidget::eventFilter(watched, event);
}

void LazyTileGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(false);
}

void LazyTileGrid::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    place(false);
}

void LazyTileGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    place(false);
}
