#pragma once

#include "PermissionBox.h"
#include "StaffPermissions.h"

#include <QWidget>

class PermissionCheckBox;

// One set of rights as four groups of check boxes ("页面权限", "字段权限", "删除权限", "审核权限").
// It keeps no rights of its own: `setPermissions` draws them and a click reports its box.
class PermissionSettingsEditor : public QWidget
{
    Q_OBJECT
public:
    explicit PermissionSettingsEditor(QWidget *parent = nullptr);

    void setPermissions(const StaffPermissions &permissions);
    // While set, no box reacts.
    void setOwner(bool owner);
    bool isOwner() const { return m_owner; }
    QList<PermissionCheckBox *> boxes() const { return m_boxes; }
    PermissionCheckBox *box(const QString &identifier) const;

signals:
    void boxClicked(const PermissionBox &box);

private:
    QWidget *group(const char *titleKey, const QList<QWidget *> &rows);
    QWidget *row(const QString &titleKey, int inset, const QList<PermissionBox> &boxes,
                 bool divided);
    void refresh();

    StaffPermissions m_permissions;
    bool m_owner = false;
    QList<PermissionCheckBox *> m_boxes;
};
