#pragma once

#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractScrollArea;

// A grid of equal tiles, one per key, that builds only the tiles in its scroll area's view
// (plus half a view on each side) and keeps each tile on its key while the list changes. Tiles
// that leave the view wait hidden and are given to keys that come into it. Tab walks tiles that
// take focus in the list's order, to its end: the scroll area shows each tile Tab reaches, and
// the next is always among those built around the view.
class LazyTileGrid : public QWidget
{
    Q_OBJECT
public:
    // Makes an empty tile; it is given a key with the binder before it shows.
    using Factory = std::function<QWidget *(QWidget *parent)>;
    // Shows the item at `index` of the keys on `tile`; called again when the list changes, so it
    // should cost nothing when the tile already shows that item.
    using Binder = std::function<void(QWidget *tile, qsizetype index)>;

    struct Shape
    {
        int columns = 1;
        // A width of 0 shares the grid's width out among the columns.
        int tileWidth = 0;
        int tileHeight = 0;
        // Between columns, and between rows unless rowSpacing is set.
        int spacing = 0;
        QMargins margins;
        std::optional<int> rowSpacing;
        int rowGap() const { return rowSpacing.value_or(spacing); }
        bool operator==(const Shape &) const = default;
    };

    LazyTileGrid(Factory factory, Binder binder, QWidget *parent = nullptr);

    // The scroll area whose view decides which tiles are built; without one every tile is. Set
    // it once the grid sits in the area's widget.
    void setScrollArea(QAbstractScrollArea *area);
    void setShape(const Shape &shape);
    const Shape &shape() const { return m_shape; }
    // The new list; tiles in view are bound again, the others are left alone.
    void setKeys(const QStringList &keys);
    const QStringList &keys() const { return m_keys; }

    // The height the rows take, margins included; the grid holds it as its fixed height.
    int contentHeight() const;
    // The width the tiles take when they have a width of their own, margins included.
    int contentWidth() const;
    // The tiles now built for keys, in the list's order.
    QList<QWidget *> tiles() const { return m_shown; }
    QWidget *tileForKey(const QString &key) const { return m_live.value(key); }
    QRect tileRect(qsizetype index) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitSize();
    void place(bool rebindAll);
    int tileWidth() const;
    QRect wantedRect() const;

    Factory m_factory;
    Binder m_binder;
    QPointer<QAbstractScrollArea> m_area;
    QList<QPointer<QObject>> m_watched;
    Shape m_shape;
    QStringList m_keys;
    QHash<QString, QWidget *> m_live;
    QList<QWidget *> m_shown;
    QList<QWidget *> m_spare;
    bool m_fitting = false;
};
