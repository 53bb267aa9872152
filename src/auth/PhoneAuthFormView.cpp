/*
 * Builds the rows, buttons and note once, then redraws them all from the model whenever it emits
 * changed and once a second while shown. User input goes the other way: row edits and clicks call
 * the model's setters and steps, and the widgets keep no form state of their own. Showing and
 * hiding the widget starts and ends the model's active time. The captcha dialog follows the model
 * too: renderCaptcha creates or removes it to match the current attempt and hands its outcome back
 * with the ticket taken at creation.
 */
#include "PhoneAuthFormView.h"

#include "AuthCodeRow.h"
#include "AuthFieldCard.h"
#include "AuthInputRules.h"
#include "AuthOverlayPanel.h"
#include "AuthPrimaryButton.h"
#include "AuthTextRow.h"
#include "FieldShake.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "PhoneCaptchaWeb.h"
#include "PlainLabel.h"
#include "PlainTextButton.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Clears the sheet's rounded corners: a corner of the body stays inside the outline.
constexpr int captchaBodyInset = 12;

} // namespace

PhoneAuthFormView::PhoneAuthFormView(PhoneAuthForm *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_timeline(new QTimer(this))
{
    // The view takes over the model, which is then deleted with the view's other children.
    m_model->setParent(this);
    setObjectName(QStringLiteral("phoneAuthForm"));
    // The inputs do not change after construction, so the number row's title can be chosen once
    // here instead of in render().
    const bool changing = m_model->inputs().changing;

    // Number card: the masked old number in the first change step, else the number row.
    auto *numberCard = new AuthFieldCard;
    m_oldNumberRow = new QWidget;
    m_oldNumberRow->setMinimumHeight(48);
    auto *oldLayout = new QHBoxLayout(m_oldNumberRow);
    oldLayout->setContentsMargins(0, 0, 0, 0);
    oldLayout->setSpacing(12);
    auto *oldTitle = new PlainLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "原手机号")), 13,
                                    QFont::Medium, Palette::withOpacity(Palette::inkColor(), 0.46));
    oldTitle->setFixedWidth(64);
    // A title longer than its frame takes a second line, as every field title of the forms does.
    oldTitle->setWordWrap(true);
    oldTitle->setObjectName(QStringLiteral("oldPhoneTitle"));
    m_oldNumber = new PlainLabel(QString(), 15, QFont::Normal, Palette::inkColor());
    m_oldNumber->setObjectName(QStringLiteral("maskedOldPhone"));
    oldLayout->addWidget(oldTitle);
    oldLayout->addWidget(m_oldNumber);
    oldLayout->addStretch(1);
    // QT_TRANSLATE_NOOP only marks the literal for translation and returns it unchanged, so the
    // row is given the source string, unlike the labels above that go through kitText.
    const char *phoneTitle = changing ? QT_TRANSLATE_NOOP("Kelvra", "新手机号")
                                      : QT_TRANSLATE_NOOP("Kelvra", "手机号");
    m_phoneRow = new AuthTextRow(QString::fromUtf8(phoneTitle),
                                 QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "请输入手机号")),
                                 AuthField::Phone, {false, false, false, true, false});
    m_phoneRow->lineEdit()->setObjectName(QStringLiteral("phoneNumber"));
    // Both rows share one card and one shake; render() shows one of them at a time, so a refused
    // phone number shakes whichever is visible.
    numberCard->addContent(m_oldNumberRow);
    numberCard->addContent(m_phoneRow);
    m_phoneShake = new FieldShake(numberCard);

    m_codeRow = new AuthCodeRow(true);
    m_codeRow->row()->lineEdit()->setObjectName(QStringLiteral("smsCode"));
    // The wrapper, not the row, goes into the layout, and render() hides the wrapper so that no
    // empty card is left behind.
    m_codeShake = AuthFieldCard::inShake(m_codeRow);

    m_passwordRow = new AuthTextRow(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "密码")),
                                    QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "请输入密码")),
                                    AuthField::Password, {true, false, false, false, true});
    m_passwordRow->lineEdit()->setObjectName(QStringLiteral("phonePassword"));
    m_passwordShake = AuthFieldCard::inShake(m_passwordRow);
    m_repeatRow = new AuthTextRow(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "重复")),
                                  QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "重复密码")),
                                  AuthField::PasswordAgain, {true, false, true, false, true});
    m_repeatRow->lineEdit()->setObjectName(QStringLiteral("phonePasswordAgain"));
    m_repeatShake = AuthFieldCard::inShake(m_repeatRow);

    // Also used for good news: render() sets the colour each time from noteIsSuccess(). It has no
    // parent until the layout adopts it below.
    m_note = KelvraFeedback::failureLine(QStringLiteral("phoneFormNote"), nullptr);
    m_note->setAlignment(Qt::AlignCenter);

    // A starting title only; the render() at the end of the constructor replaces it with the
    // model's.
    m_primary = new AuthPrimaryButton(QStringLiteral("下一步"));
    m_primary->setObjectName(QStringLiteral("phoneFormPrimary"));
    m_forgot = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "忘记密码")));
    m_forgot->setObjectName(QStringLiteral("forgotPassword"));
    m_forgot->setTextColor(Palette::inkColor());
    m_backToOld = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "返回验证原手机号")));
    m_backToOld->setObjectName(QStringLiteral("backToOldPhone"));
    m_backToOld->setTextFont(KelvraFonts::system(13, QFont::Medium));
    m_backToOld->setTextColor(Palette::inkColor());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(m_phoneShake);
    layout->addWidget(m_codeShake);
    layout->addWidget(m_passwordShake);
    layout->addWidget(m_repeatShake);
    layout->addWidget(m_note);
    layout->addSpacing(12);
    layout->addWidget(m_primary);
    layout->addWidget(m_forgot, 0, Qt::AlignHCenter);
    layout->addWidget(m_backToOld, 0, Qt::AlignHCenter);

    connect(m_phoneRow, &AuthTextRow::textEdited, m_model, &PhoneAuthForm::setPhone);
    connect(m_codeRow->row(), &AuthTextRow::textEdited, m_model, &PhoneAuthForm::setCode);
    connect(m_passwordRow, &AuthTextRow::textEdited, m_model, &PhoneAuthForm::setLoginPassword);
    connect(m_repeatRow, &AuthTextRow::textEdited, m_model, &PhoneAuthForm::setPasswordAgain);
    // Submitting from any row does the same as the primary button, and the model decides which
    // step that means.
    for (AuthTextRow *row : {m_phoneRow, m_codeRow->row(), m_passwordRow, m_repeatRow}) {
        connect(row, &AuthTextRow::submitted, m_model, &PhoneAuthForm::submit);
        connect(row, &AuthTextRow::focusEntered, m_model,
                [this](AuthField field) { m_model->setFocused(field); });
    }
    // Asking for a code opens the captcha first; the SMS request starts only once a token is
    // accepted.
    connect(m_codeRow, &AuthCodeRow::sendRequested, m_model, &PhoneAuthForm::openCaptcha);
    connect(m_primary, &QAbstractButton::clicked, m_model, &PhoneAuthForm::submit);
    connect(m_forgot, &QAbstractButton::clicked, m_model, &PhoneAuthForm::forgotPassword);
    connect(m_backToOld, &QAbstractButton::clicked, m_model, &PhoneAuthForm::backToOldNumber);
    connect(m_model, &PhoneAuthForm::changed, this, &PhoneAuthFormView::render);
    connect(m_model, &PhoneAuthForm::focusRequested, this, &PhoneAuthFormView::focusField);

    // The tick only redraws. The seconds left are worked out from the clock each time, so a late
    // or missed tick does not make the countdown drift. The timer first starts in showEvent.
    m_timeline->setInterval(1000);
    connect(m_timeline, &QTimer::timeout, this, &PhoneAuthFormView::render);
    // Needs every widget above to exist, and gives the form its right rows before it is first
    // shown.
    render();
}

// The panel is built on window() rather than on this view, so it is removed here explicitly;
// otherwise the dialog could stay over the window after its form is gone.
PhoneAuthFormView::~PhoneAuthFormView()
{
    if (m_captchaPanel)
        delete m_captchaPanel;
}

// A spontaneous event comes from the window system, such as restoring a minimised window. The
// model was not told to disappear then, so it is not told to appear again; only the timer, stopped
// by any hide, must restart.
void PhoneAuthFormView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        m_model->appear();
    m_timeline->start();
}

void PhoneAuthFormView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timeline->stop();
    // A minimised window keeps the form: its consent question, captcha and code request go on.
    if (!event->spontaneous())
        m_model->disappear();
}

// Null for a field that has no row in this form, so callers must check the result.
FieldShake *PhoneAuthFormView::shakeOf(AuthField field) const
{
    switch (field) {
    case AuthField::Phone:
        return m_phoneShake;
    case AuthField::Code:
        return m_codeShake;
    case AuthField::Password:
        return m_passwordShake;
    case AuthField::PasswordAgain:
        return m_repeatShake;
    default:
        return nullptr;
    }
}

void PhoneAuthFormView::focusField(std::optional<AuthField> field)
{
    if (!field) {
        // Clears the focus only when it lies inside this form, leaving a widget elsewhere in the
        // window alone.
        if (QWidget *focus = focusWidget(); focus && isAncestorOf(focus))
            focus->clearFocus();
        return;
    }
    // Waits for the event loop because the model may ask for focus before it emits changed. After
    // the number check, Password is requested while its card is still hidden and the rows are
    // disabled; by the time this runs, render() has shown and enabled them. With this as context,
    // the call is dropped if the view is destroyed first.
    QTimer::singleShot(0, this, [this, field] {
        if (*field == AuthField::Password)
            m_passwordRow->focusField();
        else if (*field == AuthField::Code)
            m_codeRow->row()->focusField();
        else if (*field == AuthField::PasswordAgain)
            m_repeatRow->focusField();
        else if (*field == AuthField::Phone)
            m_phoneRow->focusField();
    });
}

// Sets every widget from the model on each call, so no step has to know what was shown before.
// Writing the text back cannot loop, because the model's setters return early on an equal value.
void PhoneAuthFormView::render()
{
    const PhoneAuthForm &m = *m_model;
    const bool working = m.isWorking();
    m_oldNumberRow->setVisible(m.showsOldNumber());
    m_oldNumber->setText(AuthInputRules::maskedPhone(m.originalPhone()));
    m_phoneRow->setVisible(!m.showsOldNumber());
    m_phoneRow->setText(m.phone());
    m_codeShake->setVisible(m.showsCodeCard());
    m_codeRow->row()->setText(m.code());
    m_codeRow->setSendLabel(m.sendLabel());
    m_codeRow->setSendEnabled(m.isSendEnabled());
    m_passwordShake->setVisible(m.showsPasswordCard());
    m_passwordRow->setText(m.loginPassword());
    // The same row asks for an existing password at "login" and for a new one at "setup" and
    // "reset", where the repeat row is shown as well.
    const bool loginStep = m.passwordStep() == QLatin1String("login");
    m_passwordRow->setPlaceholderKey(
        loginStep ? QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "请输入密码"))
                  : QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "设置6到128位密码")));
    m_repeatShake->setVisible(m.showsRepeatCard());
    m_repeatRow->setText(m.passwordAgain());
    // Disabling the wrappers disables the rows inside them, so nothing can be typed while a
    // request or sign-in is running.
    for (FieldShake *shake : {m_phoneShake, m_codeShake, m_passwordShake, m_repeatShake})
        shake->setEnabled(!working);
    // Fields outside the last refused set get token 0, the others the current shake id. The
    // one-second redraws pass the same token again; only a new refusal changes it.
    m_phoneShake->setToken(m.shakeToken(AuthField::Phone));
    m_codeShake->setToken(m.shakeToken(AuthField::Code));
    m_passwordShake->setToken(m.shakeToken(AuthField::Password));
    m_repeatShake->setToken(m.shakeToken(AuthField::PasswordAgain));
    m_note->setMessage(m.note());
    m_note->setTextColor(m.noteIsSuccess() ? Palette::statusGreen() : Palette::dangerRed());
    m_note->setVisible(!m.note().isEmpty());
    m_primary->setTitleKey(m.primaryTitleKey());
    m_primary->setWorking(working);
    m_primary->setEnabled(!working);
    m_forgot->setVisible(m.showsForgotPassword());
    m_forgot->setEnabled(!m.isBusy());
    m_backToOld->setVisible(m.showsBackToOldNumber());
    m_backToOld->setEnabled(!working);
    renderCaptcha();
}

// Runs at the end of every render(), so at least once a second while the form is shown.
void PhoneAuthFormView::renderCaptcha()
{
    const bool shown = m_model->isCaptchaShown();
    // Leaves an open dialog untouched while its attempt is current; without this each redraw would
    // throw away the page the user is working on. A different attempt id falls through and gets a
    // new page and ticket.
    if (shown && m_captchaPanel && m_shownAttempt == m_model->captchaAttempt())
        return;
    if (m_captchaPanel) {
        // Hidden at once but deleted later, because this can run inside a signal of the captcha
        // page itself: an accepted token makes the model emit changed, which leads here. Deleting
        // directly would destroy the sender during its own signal.
        m_captchaPanel->hide();
        m_captchaPanel->deleteLater();
        m_captchaPanel = nullptr;
        m_captchaWeb = nullptr;
    }
    if (!shown || !window())
        return;
    // The outcome is bound to the attempt, number and account generation shown now.
    const PhoneAuthForm::CaptchaTicket ticket = m_model->captchaTicket();
    m_shownAttempt = ticket.attempt;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("captchaSheet"));
    // The width matches the 420 given to the panel. With the inset of 12 on both sides, the
    // captcha body is 420 - 24 = 396 wide.
    content->setFixedSize(420, 320);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(12, 12, 12, 12);
    header->addStretch(1);
    auto *close = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭")));
    close->setObjectName(QStringLiteral("captchaClose"));
    close->setTextColor(Palette::inkColor());
    header->addWidget(close);
    layout->addLayout(header);
    m_captchaWeb = new PhoneCaptchaWeb(m_model->serviceBaseURL());
    // The captcha's window sits over this body, inset so that the sheet keeps its corners.
    auto *body = new QHBoxLayout;
    body->setContentsMargins(captchaBodyInset, 0, captchaBodyInset, captchaBodyInset);
    body->addWidget(m_captchaWeb);
    layout->addLayout(body, 1);
    QPointer<PhoneAuthForm> model(m_model);
    connect(m_captchaWeb, &PhoneCaptchaWeb::tokenReceived, m_model,
            [model, ticket](const QString &token) {
                if (model)
                    model->acceptCaptchaToken(token, ticket);
            });
    connect(m_captchaWeb, &PhoneCaptchaWeb::failed, m_model, [model, ticket](const QString &text) {
        if (model)
            model->captchaFailed(text, ticket.attempt);
    });
    // The button, the page and the panel all close through the model. It clears its flag and emits
    // changed, and the next renderCaptcha removes the panel, so dialog and state cannot disagree.
    connect(close, &QAbstractButton::clicked, m_model, &PhoneAuthForm::closeCaptcha);
    connect(m_captchaWeb, &PhoneCaptchaWeb::closeRequested, m_model, &PhoneAuthForm::closeCaptcha);
    m_captchaPanel = new AuthOverlayPanel(content, 420, window());
    m_captchaPanel->setObjectName(QStringLiteral("captchaPanel"));
    connect(m_captchaPanel, &AuthOverlayPanel::closeRequested, m_model,
            &PhoneAuthForm::closeCaptcha);
}
