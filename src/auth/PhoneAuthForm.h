#pragma once

#include "AuthField.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <optional>

class SessionStore;

// The phone form's state and steps: password sign-in, binding, change of number, and the phone
// step of an e-mail registration; SMS codes after a captcha. The view draws it and forwards
// clicks; every request goes through the session store, except the SMS-code request, which uses
// a client of its own without a session token.
class PhoneAuthForm : public QObject
{
    Q_OBJECT

public:
    struct Inputs
    {
        bool binding = false;
        bool changing = false;
        bool passwordAuth = false;
        QString registrationEmail;
        QString registrationCode;
        QString registrationPassword;
    };

    enum class Mode { PasswordSignIn, Change, Binding, Registration, CodeSignIn };

    // What a captcha attempt was opened for; its outcome counts only while these still hold.
    struct CaptchaTicket
    {
        QUuid attempt;
        QString number;
        quint64 generation = 0;
    };

    PhoneAuthForm(SessionStore *store, Inputs inputs, QObject *parent = nullptr);
    ~PhoneAuthForm() override;

    // Where the service lives: the captcha page is of its origin.
    QUrl serviceBaseURL() const;
    const Inputs &inputs() const { return m_inputs; }
    Mode mode() const;

    QString phone() const { return m_phone; }
    QString code() const { return m_code; }
    QString loginPassword() const { return m_loginPassword; }
    QString passwordAgain() const { return m_passwordAgain; }
    QString passwordStep() const { return m_passwordStep; }
    QString originalPhone() const { return m_originalPhone; }
    QString oldCode() const { return m_oldCode; }
    bool newPhoneStep() const { return m_newPhoneStep; }
    bool isCaptchaShown() const { return m_captcha; }
    QUuid captchaAttempt() const { return m_captchaAttempt; }
    QString target() const { return m_target; }
    bool isBusy() const { return m_busy; }
    // A key or the service's text; the view makes it text.
    QString note() const { return m_note; }
    // The note reports something done (a code sent, a number bound) rather than a problem.
    bool noteIsSuccess() const { return m_noteIsSuccess; }
    QDateTime resendAt() const { return m_resendAt; }
    bool isActive() const { return m_active; }
    AuthFieldSet shaken() const { return m_shaken; }
    int shakeID() const { return m_shakeID; }
    int shakeToken(AuthField field) const { return m_shaken.contains(field) ? m_shakeID : 0; }
    std::optional<AuthField> focused() const { return m_focused; }
    CaptchaTicket captchaTicket() const;

    // Typing into the rows.
    void setPhone(const QString &phone);
    void setCode(const QString &code);
    void setLoginPassword(const QString &password);
    void setPasswordAgain(const QString &password);
    void setFocused(std::optional<AuthField> field);

    void appear();
    void disappear();

    // Whole seconds until another code may be requested, rounded up; negative once passed.
    static qint64 remainingSeconds(const QDateTime &resendAt, const QDateTime &now);
    static QString sendLabel(qint64 remaining);
    qint64 remainingSeconds() const;
    QString sendLabel() const;
    bool isSendEnabled() const;
    // The key of the primary button's title.
    QString primaryTitleKey() const;
    bool isWorking() const;

    bool showsOldNumber() const { return m_inputs.changing && !m_newPhoneStep; }
    bool showsCodeCard() const;
    bool showsPasswordCard() const;
    bool showsRepeatCard() const;
    bool showsForgotPassword() const;
    bool showsBackToOldNumber() const { return m_inputs.changing && m_newPhoneStep; }

    void openCaptcha();
    void closeCaptcha();
    void acceptCaptchaToken(const QString &token, const CaptchaTicket &ticket);
    void captchaFailed(const QString &text, const QUuid &attempt);
    void submit();
    void forgotPassword();
    void backToOldNumber();
    void showProblem(const QString &text);

    QCoro::Task<void> requestSmsCode(QString token, QString number);
    QCoro::Task<void> runSubmit();
    QCoro::Task<void> submitPassword(QString number);

signals:
    void changed();
    void busyChanged(bool busy);
    void completed();
    // The form moved the focus (none clears it).
    void focusRequested(std::optional<AuthField> field);

private:
    void setBusy(bool busy);
    void shake(const AuthFieldSet &fields);
    void phoneDidChange();
    void invalidateConsent();
    QString normalizedPhone() const;
    bool consentWaiting() const;
    QDateTime now() const;
    void showFailure(const std::exception_ptr &failure, bool shown);
    void setNote(const QString &text, bool success = false);

    QPointer<SessionStore> m_store;
    Inputs m_inputs;
    QString m_passwordStep;
    QString m_loginPassword;
    QString m_passwordAgain;
    QString m_originalPhone;
    QString m_oldCode;
    bool m_newPhoneStep = false;
    QString m_phone;
    QString m_code;
    bool m_captcha = false;
    QUuid m_captchaAttempt;
    QString m_target;
    bool m_busy = false;
    QString m_note;
    bool m_noteIsSuccess = false;
    QDateTime m_resendAt;
    bool m_active = true;
    AuthFieldSet m_shaken;
    int m_shakeID = 0;
    std::optional<AuthField> m_focused;
};
