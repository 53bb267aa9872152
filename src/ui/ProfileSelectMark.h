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

    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected;
    bool m_canSelect;
};
