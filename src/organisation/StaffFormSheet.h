/*
 * Declares a widget whose children are made once by the constructor and then kept in step with the
 * model by render(). The accessors hand out those same children, which the widget tree owns, so
 * callers must not delete them.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class MacSwitch;
class KelvraAnchoredPopover;
class KelvraChoiceMenu;
class KelvraFeedback;
class MacFormActionButton;
class MenuFieldLabel;
class OverlayChromeHeader;
class QLabel;
class QLineEdit;
class StaffFormModel;

// The member settings sheet "个人设置": department, job title, the registered e-mail where it
// applies, the login switch, the message line, and "离职" beside "保存". Draws its model.
class StaffFormSheet : public QWidget
{
    Q_OBJECT
public:
    explicit StaffFormSheet(StaffFormModel *model, QWidget *parent = nullptr);

    // Null for a founder, as is departmentMenu().
    MenuFieldLabel *departmentButton() const { return m_department; }
    QLineEdit *titleField() const { return m_title; }
    // Exactly one of this and emailValue() is non-null: the editor while the login is unbound at
    // construction, the label when it is bound.
    QLineEdit *emailField() const { return m_email; }
    QLabel *emailValue() const { return m_emailValue; }
    MacSwitch *allowedSwitch() const { return m_allowed; }
    MacFormActionButton *saveButton() const { return m_save; }
    MacFormActionButton *leaveButton() const { return m_leave; }
    KelvraFeedback *hint() const { return m_hint; }
    OverlayChromeHeader *header() const { return m_header; }
    KelvraChoiceMenu *departmentMenu() const { return m_choices; }

private:
    void render();

    // Turns null when the model is destroyed, so the sheet may outlive it.
    QPointer<StaffFormModel> m_model;
    OverlayChromeHeader *m_header;
    QWidget *m_departmentRow = nullptr;
    MenuFieldLabel *m_department = nullptr;
    KelvraChoiceMenu *m_choices = nullptr;
    KelvraAnchoredPopover *m_picker = nullptr;
    // Members without an initial value are assigned by the constructor before render() first reads
    // them.
    QLineEdit *m_title;
    QWidget *m_emailDivider = nullptr;
    QWidget *m_emailRow = nullptr;
    QLabel *m_emailCaption = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_emailValue = nullptr;
    MacSwitch *m_allowed;
    KelvraFeedback *m_hint;
    MacFormActionButton *m_leave;
    MacFormActionButton *m_save;
};
