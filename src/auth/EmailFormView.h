#pragma once

#include <QWidget>

class AuthCodeRow;
class AuthEntry;
class FieldShake;
class AuthPrimaryButton;
class AuthTextRow;
class KelvraFeedback;

// The e-mail form: the address, then the sign-in password or the code and two new passwords,
// the store's message and "下一步".
class EmailFormView : public QWidget
{
    Q_OBJECT

public:
    explicit EmailFormView(AuthEntry *entry, QWidget *parent = nullptr);

    AuthTextRow *emailRow() const { return m_emailRow; }
    AuthTextRow *signInPasswordRow() const { return m_signInPassword; }
    AuthCodeRow *codeRow() const { return m_codeRow; }
    AuthTextRow *newPasswordRow() const { return m_newPassword; }
    AuthTextRow *repeatRow() const { return m_repeat; }
    AuthPrimaryButton *primaryButton() const { return m_primary; }
    KelvraFeedback *messageLabel() const { return m_message; }

private:
    void render();

    AuthEntry *m_entry;
    FieldShake *m_emailShake;
    AuthTextRow *m_emailRow;
    FieldShake *m_signInShake;
    AuthTextRow *m_signInPassword;
    FieldShake *m_codeShake;
    AuthCodeRow *m_codeRow;
    FieldShake *m_newShake;
    AuthTextRow *m_newPassword;
    FieldShake *m_repeatShake;
    AuthTextRow *m_repeat;
    KelvraFeedback *m_message;
    AuthPrimaryButton *m_primary;
};
