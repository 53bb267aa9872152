#pragma once

#include <QWidget>

class AuthEntry;
class AuthPrimaryButton;
class PlainLabel;

// The screen of an account that may not sign in yet: says so and offers only sign-out.
class AwaitingApprovalView : public QWidget
{
    Q_OBJECT

public:
    explicit AwaitingApprovalView(AuthEntry *entry, QWidget *parent = nullptr);

    PlainLabel *messageLabel() const { return m_message; }
    AuthPrimaryButton *signOutButton() const { return m_signOut; }

private:
    void render();

    AuthEntry *m_entry;
    PlainLabel *m_message;
    AuthPrimaryButton *m_signOut;
};
