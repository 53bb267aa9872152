#pragma once

#include <QHash>
#include <QScrollArea>
#include <QStringList>

#include <functional>

class QVBoxLayout;

// The scrolling column of a pane, without scroll bars; rows 4 points apart, 28 points in from
// the sides. Rows from a factory are built only as they come near the visible part. Keyed rows
// stay on their key while the list changes; rows whose key left wait hidden and are given to
// keys that come in.
class ProfilePaneList : public QScrollArea
{
    Q_OBJECT
public:
    using RowFactory = std::function<QWidget *(int index)>;
    // Makes an empty row; the binder gives it its item before it shows.
    using KeyedFactory = std::function<QWidget *(QWidget *parent)>;
    // Shows the item at `index` of the keys on `row`; called again on every setKeys, so it should
    // cost nothing when the row already shows that item.
    using Binder = std::function<void(QWidget *row, int index)>;
    static constexpr int batchSize = 24;

    explicit ProfilePaneList(QWidget *parent = nullptr);

    // Takes ownership of a row built by the caller.
    void addRow(QWidget *row);
    // Replaces the rows with `count` rows built on demand.
    void setRows(int count, RowFactory factory);
    // Rows made by `factory` and bound by `binder`, one per key; reused by key from here on.
    void setKeyedRows(KeyedFactory factory, Binder binder);
    // The new list: built rows whose key stays are kept and bound again.
    void setKeys(const QStringList &keys);
    const QStringList &keys() const { return m_keys; }
    QWidget *rowForKey(const QString &key) const { return m_rowByKey.value(key); }
    int builtRowCount() const { return m_built; }
    int rowCount() const { return m_count; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildNearViewport();
    QWidget *keyedRow(int index);
    void clearRows();

    QWidget *m_column;
    QVBoxLayout *m_layout;
    RowFactory m_factory;
    int m_count = 0;
    int m_built = 0;
    KeyedFactory m_keyedFactory;
    Binder m_binder;
    QStringList m_keys;
    // Built keyed rows in list order, and by key.
    QList<QWidget *> m_keyedRows;
    QHash<QString, QWidget *> m_rowByKey;
    // Rows taken off their keys by the last setKeys and not placed again yet.
    QHash<QString, QWidget *> m_unplaced;
    QList<QWidget *> m_spare;
};
