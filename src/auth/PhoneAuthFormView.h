/*
 * Declares the widget that puts a PhoneAuthForm on screen and hands out its model, rows, note and
 * button as plain pointers, while the rendering and focus steps stay private. The captcha panel
 * and its web view are held through QPointer instead, so their accessors return null before those
 * objects are set and after they are destroyed; callers must check.
 */
#pragma once

#include "AuthField.h"
#include "PhoneAuthForm.h"

#include <QPointer>
#include <QWidget>

class AuthCodeRow;
class FieldShake;
#include "AuthOverlayPanel.h"
class AuthPrimaryButton;
class AuthTextRow;
#include "PhoneCaptchaWeb.h"
class KelvraFeedback;
class PlainLabel;
class PlainTextButton;
class QTimer;

// The phone form: number, SMS code with its countdown, password rows in the password sign-in,
// the note, the primary button and the text buttons; the captcha in a panel over the window.
class PhoneAuthFormView : public QWidget
{
    Q_OBJECT

public:
    // Takes `model` over.
    explicit PhoneAuthFormView(PhoneAuthForm *model, QWidget *parent = nullptr);
    ~PhoneAuthFormView() override;

    PhoneAuthForm *model() const { return m_model; }
    AuthTextRow *phoneRow() const { return m_phoneRow; }
    AuthCodeRow *codeRow() const { return m_codeRow; }
    AuthTextRow *passwordRow() const { return m_passwordRow; }
    AuthTextRow *repeatRow() const { return m_repeatRow; }
    AuthPrimaryButton *primaryButton() const { return m_primary; }
    KelvraFeedback *noteLabel() const { return m_note; }
    // QPointer casts its stored QObject back to the class here, so this inline accessor needs the
    // complete type; that is why PhoneCaptchaWeb.h is included and not just a forward declaration.
    PhoneCaptchaWeb *captchaWeb() const { return m_captchaWeb; }
    AuthOverlayPanel *captchaPanel() const { return m_captchaPanel; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void render();
    void renderCaptcha();
    void focusField(std::optional<AuthField> field);
    FieldShake *shakeOf(AuthField field) const;

    // These plain pointers have no initialisers, so the constructor must set each one before an
    // accessor or event handler reads it.
    PhoneAuthForm *m_model;
    FieldShake *m_phoneShake;
    QWidget *m_oldNumberRow;
    PlainLabel *m_oldNumber;
    AuthTextRow *m_phoneRow;
    FieldShake *m_codeShake;
    AuthCodeRow *m_codeRow;
    FieldShake *m_passwordShake;
    AuthTextRow *m_passwordRow;
    FieldShake *m_repeatShake;
    AuthTextRow *m_repeatRow;
    KelvraFeedback *m_note;
    AuthPrimaryButton *m_primary;
    PlainTextButton *m_forgot;
    PlainTextButton *m_backToOld;
    QTimer *m_timeline;
    QPointer<AuthOverlayPanel> m_captchaPanel;
    QPointer<PhoneCaptchaWeb> m_captchaWeb;
    QUuid m_shownAttempt;
};
