#pragma once

#include <QWidget>

// The check circle of a selectable row, 22 × 22 points; never ticked when it cannot select.
class ProfileSelectMark : public QWidget
{
    Q_OBJECT
public:
    explicit ProfileSelectMark(bool selected = false, bool canSelect = true,
                               QWidget *parent = nullptr);

    void setSelected(bool selected);
    void setCanSelect(bool canSelect);
    bool isSelected() const { return m_selected; }
    bool canSelect() const { return m_canSelect; }

    QString symbolName() const;
    QColor symbolColor() const;

    static constexpr int side = 22;
    // For views that paint the mark themselves, in a 22 × 22 square at `origin`.
    static QString symbolNameOf(bool selected, bool canSelect);
    static QColor symbolColorOf(bool selected, bool canSelect);
    static void paintMark(QPainter &painter, const QPointF &origin, bool selected, bool canSelect);

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected;
    bool m_canSelect;
};
