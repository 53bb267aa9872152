#pragma once

#include "StableOrder.h"

#include <QPointer>
#include <QWidget>

class CompanyPageModel;
class JoinCodeButton;
class KelvraAnchoredPopover;
class KelvraChoiceMenu;
class KelvraFeedback;
class MacFormActionButton;
class MenuFieldLabel;
class OverlayChromeHeader;
class QLineEdit;
class QMenu;
class QVBoxLayout;

// The invitation panel "邀请员工": the join code in its header, the phone and department of a new
// invitation, its message line, the invitations with their state and "撤销邀请", and "邀请".
// Draws the page's invitation flow.
class InvitePanel : public QWidget
{
    Q_OBJECT
public:
    explicit InvitePanel(CompanyPageModel *model, QWidget *parent = nullptr);

    QLineEdit *phoneField() const { return m_phone; }
    MenuFieldLabel *departmentButton() const { return m_department; }
    KelvraChoiceMenu *departmentMenu() const { return m_choices; }
    KelvraFeedback *hint() const { return m_hint; }
    MacFormActionButton *sendButton() const { return m_send; }
    JoinCodeButton *joinCodeButton() const { return m_joinCode; }
    OverlayChromeHeader *header() const { return m_header; }
    QWidget *inviteList() const { return m_list; }
    // The join code's context menu ("复制组织码", "换组织码").
    QMenu *joinCodeMenu();

private:
    void render();
    void renderList();

    QPointer<CompanyPageModel> m_model;
    OverlayChromeHeader *m_header;
    JoinCodeButton *m_joinCode;
    QLineEdit *m_phone;
    QWidget *m_departmentRow;
    MenuFieldLabel *m_department;
    KelvraChoiceMenu *m_choices;
    KelvraAnchoredPopover *m_picker;
    KelvraFeedback *m_hint;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QString m_listedKey;
    StableOrder m_order;
    MacFormActionButton *m_send;
};
