#pragma once

#include <QPointer>
#include <QWidget>

class DepartmentSettingsModel;
class KelvraFeedback;
class MacFormActionButton;
class OverlayChromeHeader;
class PendingItemConfirmation;
class PermissionSettingsEditor;
class QLineEdit;

// The department settings sheet "部门设置": the name, the permission editor, the message line,
// "删除部门" (super admin) beside "保存", and the delete confirmation. Draws its model.
class DepartmentSettingsSheet : public QWidget
{
    Q_OBJECT
public:
    explicit DepartmentSettingsSheet(DepartmentSettingsModel *model, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    PermissionSettingsEditor *editor() const { return m_editor; }
    KelvraFeedback *hint() const { return m_hint; }
    MacFormActionButton *saveButton() const { return m_save; }
    MacFormActionButton *deleteButton() const { return m_delete; }
    PendingItemConfirmation *confirmation() const { return m_confirmation; }
    OverlayChromeHeader *header() const { return m_header; }

private:
    void render();

    QPointer<DepartmentSettingsModel> m_model;
    OverlayChromeHeader *m_header;
    QLineEdit *m_name;
    PermissionSettingsEditor *m_editor;
    KelvraFeedback *m_hint;
    MacFormActionButton *m_delete;
    MacFormActionButton *m_save;
    PendingItemConfirmation *m_confirmation;
};
