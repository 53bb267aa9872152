#pragma once

#include "PermissionBox.h"

#include <QAbstractButton>

// One check box of the permission editor: the square mark and its caption, "已选" or "未选"
// for accessibility, its identifier as object name.
class PermissionCheckBox : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PermissionCheckBox(const PermissionBox &box, QWidget *parent = nullptr);
    const PermissionBox &box() const { return m_box; }
    void setMarked(bool marked);
    bool isMarked() const { return m_marked; }
    // Drawn faded (the delete boxes while their area cannot be edited).
    void setFaded(bool faded);
    bool isFaded() const { return m_faded; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTexts();

    PermissionBox m_box;
    bool m_marked = false;
    bool m_faded = false;
};
