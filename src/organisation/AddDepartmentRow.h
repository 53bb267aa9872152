#pragma once

#include <QAbstractButton>

// "添加部门" at the foot of the department tree: a plus and the text, lit under the pointer and
// drawn at 0.36 while disabled.
class AddDepartmentRow : public QAbstractButton
{
    Q_OBJECT
public:
    explicit AddDepartmentRow(QWidget *parent = nullptr);
    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_hovered = false;
};
