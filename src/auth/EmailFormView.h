#pragma once

#include <QWidget>

class AuthCodeRow;
class AuthEntry;
class FieldShake;
class AuthPrimaryButton;
class AuthTextRow;
class KelvraFeedback;
class OpacityFade;

// The e-mail form: the address, then the sign-in password or the code and two new passwords,
// the store's message and "下一步". Rows revealed or hidden by the entry's `revealFields` come
// up 10 points into place while they fade in, and sink as they fade out (0.28 s along the
// sign-in's slide; an ease-out of 0.08 s under reduced motion); other changes show at once.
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
    // The reveal of the sign-in password row, and of the code row (the two new-password rows
    // come and go with it).
    OpacityFade *signInPasswordFade() const { return m_signInFade; }
    OpacityFade *codeFade() const { return m_codeFade; }

    // How far below its place a revealed row starts.
    static constexpr double revealRise = 10;

private:
    void render();
    void reveal(OpacityFade *fade, bool shown, bool animated);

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
    OpacityFade *m_signInFade = nullptr;
    OpacityFade *m_codeFade = nullptr;
    OpacityFade *m_newFade = nullptr;
    OpacityFade *m_repeatFade = nullptr;
    bool m_revealing = false;
};
