#pragma once

#include <QWidget>

class AuthEntry;
class AuthPrimaryButton;
class KelvraFeedback;

// The screen of an account that may not sign in yet: says so and offers only sign-out.
class AwaitingApprovalView : public QWidget
{
    Q_OBJECT

public:
    explicit AwaitingApprovalView(AuthEntry *entry, QWidget *parent = nullptr);

    KelvraFeedback *messageLabel() const { return m_message; }
    AuthPrimaryButton *signOutButton() const { return m_signOut; }

private:
    void render();

    AuthEntry *m_entry;
    KelvraFeedback *m_message;
    AuthPrimaryButton *m_signOut;
};
