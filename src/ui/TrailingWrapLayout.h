#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

// A heading row: its first item (the heading) at the leading edge, the items after it at the
// trailing edge. Where the row is too narrow for all of them at their natural widths, the
// trailing items that do not fit go down to lines of their own, still at the trailing edge, so
// that no text is cut while a line can hold it; an item wider than a whole line gets the line.
// Items of hidden widgets take no room.
class TrailingWrapLayout : public QLayout
{
public:
    explicit TrailingWrapLayout(QWidget *parent = nullptr);
    ~TrailingWrapLayout() override;

    // Where items of `sizes` lie in a row of `width` (left to right, from 0), the first of them
    // the heading; `spacing` lies between items and between lines.
    static QList<QRect> arrange(const QList<QSize> &sizes, int width, int spacing);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    // The items that take room, and their natural sizes.
    QList<QLayoutItem *> shownItems() const;
    static QList<QSize> sizesOf(const QList<QLayoutItem *> &items);
    // The spacing between items and between lines.
    int gap() const;
    int horizontalMargins() const;
    int verticalMargins() const;

    QList<QLayoutItem *> m_items;
};
