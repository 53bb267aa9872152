#pragma once

#include <QScrollArea>

#include <functional>

class QVBoxLayout;

// The scrolling column of a pane, without scroll bars; rows 4 points apart, 28 points in from
// the sides. Rows from a factory are built only as they come near the visible part.
class ProfilePaneList : public QScrollArea
{
    Q_OBJECT
public:
    using RowFactory = std::function<QWidget *(int index)>;
    static constexpr int batchSize = 24;

    explicit ProfilePaneList(QWidget *parent = nullptr);

    // Takes ownership of a row built by the caller.
    void addRow(QWidget *row);
    // Replaces the rows with `count` rows built on demand.
    void setRows(int count, RowFactory factory);
    int builtRowCount() const { return m_built; }
    int rowCount() const { return m_count; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildNearViewport();

    QWidget *m_column;
    QVBoxLayout *m_layout;
    RowFactory m_factory;
    int m_count = 0;
    int m_built = 0;
};
