#pragma once

#include <QList>
#include <QWidget>

class KelvraMenuRow;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The list layout of every menu: 240 points wide, 6 points of padding, the rows in a scroll
// area as tall as min(280, 34 × rows + 4), or one line "无" without rows.
class KelvraMenuList : public QWidget
{
    Q_OBJECT
public:
    static constexpr int listWidth = 240;
    static constexpr int padding = 6;
    static constexpr int maxListHeight = 280;

    explicit KelvraMenuList(QWidget *parent = nullptr);

    // Takes ownership of the rows and deletes the previous ones.
    void setRows(const QList<KelvraMenuRow *> &rows);
    QList<KelvraMenuRow *> rows() const { return m_rows; }
    // Null while there are rows.
    QLabel *emptyLabel() const { return m_empty; }
    QScrollArea *scrollArea() const { return m_scroll; }

    static int listHeight(int rowCount);

private:
    QVBoxLayout *m_layout;
    QLabel *m_empty = nullptr;
    QScrollArea *m_scroll = nullptr;
    QList<KelvraMenuRow *> m_rows;
};
