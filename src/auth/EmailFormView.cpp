/*
 * Mirrors the state of an AuthEntry in a column of input rows and sends each edit, submit, focus
 * change and click back to it. The form keeps no input state of its own: edits go to the entry's
 * setters, and render writes the entry's values into the rows whenever it reports a change. Which
 * rows show depends on the entry's mode and on whether its fields are revealed. The one state kept
 * here is m_revealing, set by fieldsRevealing and used up by the next render, so the entry has to
 * emit fieldsRevealing before the changed signal that should animate.
 */
#include "EmailFormView.h"

#include "AuthCodeRow.h"
#include "AuthEntry.h"
#include "AuthPrimaryButton.h"
#include "AuthTextRow.h"
#include "DetachedTask.h"
#include "FieldShake.h"
#include "KelvraFeedback.h"
#include "Motion.h"
#include "OpacityFade.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

EmailFormView::EmailFormView(AuthEntry *entry, QWidget *parent)
    : QWidget(parent)
    , m_entry(entry)
{
    setObjectName(QStringLiteral("emailForm"));
    // The options are positional here and in the rows below: secure, isEmail, isNewPassword,
    // filtersPassword, go. Reordering the bools in AuthTextRow::Options would still compile but
    // change what each row does.
    m_emailRow = new AuthTextRow(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "邮箱")),
                                 QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "请输入邮箱")),
                                 AuthField::Email, {false, true, false, true, false});
    m_emailRow->lineEdit()->setObjectName(QStringLiteral("emailAddress"));
    // The layout, the hiding and the fades work on this wrapper, while text, focus and signals go
    // through the row inside it.
    m_emailShake = AuthFieldCard::inShake(m_emailRow);
    m_signInPassword = new AuthTextRow(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "密码")),
                                       QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "请输入密码")),
                                       AuthField::Password, {true, false, false, true, true});
    m_signInPassword->lineEdit()->setObjectName(QStringLiteral("emailSignInPassword"));
    m_signInShake = AuthFieldCard::inShake(m_signInPassword);
    m_codeRow = new AuthCodeRow(false);
    m_codeRow->row()->lineEdit()->setObjectName(QStringLiteral("emailCode"));
    m_codeShake = AuthFieldCard::inShake(m_codeRow);
    m_newPassword = new AuthTextRow(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "密码")),
                                    QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "设置你的密码")),
                                    AuthField::Password, {true, false, true, true, false});
    m_newPassword->lineEdit()->setObjectName(QStringLiteral("emailNewPassword"));
    m_newShake = AuthFieldCard::inShake(m_newPassword);
    m_repeat = new AuthTextRow(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "重复")),
                               QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "重复密码")),
                               AuthField::PasswordAgain, {true, false, true, true, false});
    m_repeat->lineEdit()->setObjectName(QStringLiteral("emailPasswordAgain"));
    m_repeatShake = AuthFieldCard::inShake(m_repeat);

    m_message = KelvraFeedback::failureLine(QStringLiteral("emailFormMessage"), nullptr);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_primary = new AuthPrimaryButton(QString::fromUtf8(QT_TRANSLATE_NOOP("Kelvra", "下一步")));
    m_primary->setObjectName(QStringLiteral("emailFormPrimary"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget *row :
         {static_cast<QWidget *>(m_emailShake), static_cast<QWidget *>(m_signInShake),
          static_cast<QWidget *>(m_codeShake), static_cast<QWidget *>(m_newShake),
          static_cast<QWidget *>(m_repeatShake), static_cast<QWidget *>(m_message)})
        layout->addWidget(row);
    layout->addSpacing(12);
    layout->addWidget(m_primary);
    // The rows the entry reveals start hidden; each rises and fades on its own.
    for (FieldShake *row : {m_signInShake, m_codeShake, m_newShake, m_repeatShake})
        row->hide();
    m_signInFade = new OpacityFade(m_signInShake, revealRise);
    m_codeFade = new OpacityFade(m_codeShake, revealRise);
    m_newFade = new OpacityFade(m_newShake, revealRise);
    m_repeatFade = new OpacityFade(m_repeatShake, revealRise);
    // Only notes that a reveal is coming; the rows move when the next render reads the flag.
    connect(entry, &AuthEntry::fieldsRevealing, this, [this] { m_revealing = true; });

    connect(m_emailRow, &AuthTextRow::textEdited, entry, &AuthEntry::setEmail);
    // Both password rows write the same value in the entry, and render copies it into both, so a
    // password typed for one mode is already in the other mode's row.
    connect(m_signInPassword, &AuthTextRow::textEdited, entry, &AuthEntry::setPassword);
    connect(m_newPassword, &AuthTextRow::textEdited, entry, &AuthEntry::setPassword);
    connect(m_repeat, &AuthTextRow::textEdited, entry, &AuthEntry::setPasswordAgain);
    connect(m_codeRow->row(), &AuthTextRow::textEdited, entry, &AuthEntry::setCode);
    for (AuthTextRow *row :
         {m_emailRow, m_signInPassword, m_codeRow->row(), m_newPassword, m_repeat}) {
        connect(row, &AuthTextRow::submitted, entry, &AuthEntry::submitFromKeyboard);
        connect(row, &AuthTextRow::focusEntered, entry,
                [entry](AuthField field) { entry->setFocused(field); });
    }
    connect(m_codeRow, &AuthCodeRow::sendRequested, entry,
            [entry] { runDetached(entry->requestEmailCode(), "EmailFormView: requestEmailCode"); });
    connect(m_primary, &QAbstractButton::clicked, entry,
            [entry] { runDetached(entry->submitEmailStep(), "EmailFormView: submitEmailStep"); });
    connect(entry, &AuthEntry::changed, this, &EmailFormView::render);
    connect(entry, &AuthEntry::focusRequested, this, [this](std::optional<AuthField> field) {
        // Waits for the event loop, so a render that follows the request in the same turn can show
        // the row first; Qt does not give the focus to a hidden widget. With this form as context,
        // the call is dropped if the form is destroyed before then.
        QTimer::singleShot(0, this, [this, field] {
            if (!field) {
                // No field means giving up the focus, but just for a widget inside this form;
                // focus held elsewhere in the window is left alone.
                if (QWidget *focus = focusWidget(); focus && isAncestorOf(focus))
                    focus->clearFocus();
                return;
            }
            // Read when the timer fires rather than when the request came, so the choice between
            // the two password rows follows the mode in force by then.
            const bool signIn = m_entry->mode() == QString::fromUtf8(AuthEntry::signInMode);
            switch (*field) {
            case AuthField::Email:
                m_emailRow->focusField();
                break;
            case AuthField::Password:
                (signIn ? m_signInPassword : m_newPassword)->focusField();
                break;
            case AuthField::Code:
                m_codeRow->row()->focusField();
                break;
            case AuthField::PasswordAgain:
                m_repeat->focusField();
                break;
            default:
                break;
            }
        });
    });
    render();
}

// Runs on each change of the entry, also while the person types. Writing the rows back causes no
// loop, because AuthTextRow::setText does not report the text as edited.
void EmailFormView::render()
{
    const AuthEntry &e = *m_entry;
    // Before the reveal both flags are false and just the address row shows. Once revealed in
    // register mode, signIn is false and registering true: the code row and the two new-password
    // rows show and the sign-in password hides.
    const bool signIn = e.revealed() && e.mode() == QString::fromUtf8(AuthEntry::signInMode);
    const bool registering = e.revealed() && e.mode() == QString::fromUtf8(AuthEntry::registerMode);
    m_emailRow->setText(e.email());
    m_signInPassword->setText(e.password());
    m_newPassword->setText(e.password());
    m_repeat->setText(e.passwordAgain());
    m_codeRow->row()->setText(e.code());
    // Only the entry's reveal animates, and only on screen.
    const bool animated = m_revealing && isVisible();
    // Cleared even when the form is off screen; otherwise a later, unrelated change would play the
    // animation. It has to come after animated is worked out from it.
    m_revealing = false;
    reveal(m_signInFade, signIn, animated);
    reveal(m_codeFade, registering, animated);
    reveal(m_newFade, registering, animated);
    reveal(m_repeatFade, registering, animated);
    m_emailShake->setToken(e.shakeToken(AuthField::Email));
    // One password token drives both password rows, since the entry has a single password field
    // and at most one of the two rows is meant to show at a time.
    m_signInShake->setToken(e.shakeToken(AuthField::Password));
    m_newShake->setToken(e.shakeToken(AuthField::Password));
    m_codeShake->setToken(e.shakeToken(AuthField::Code));
    m_repeatShake->setToken(e.shakeToken(AuthField::PasswordAgain));
    m_codeRow->setSendLabel(e.codeSendLabel());
    m_codeRow->setSendEnabled(e.isCodeSendEnabled());
    const std::optional<QString> message = e.errorMessage();
    m_message->setMessage(message.value_or(QString()));
    m_message->setVisible(message.has_value());
    // Busy both shows the button as working and disables it, so a second click cannot start the
    // step again while the first is running.
    m_primary->setWorking(e.isBusy());
    m_primary->setEnabled(!e.isBusy());
}

// Brings one row to its wanted state. In an animated render each of the four rows gets a fadeTo: a
// sign-in reveal sends true to the password row and false to the other three. Otherwise the row
// jumps, and only if its state differs.
void EmailFormView::reveal(OpacityFade *fade, bool shown, bool animated)
{
    if (animated) {
        fade->fadeTo(shown,
                     Motion::reduceMotion() ? Motion::reducedEaseOut()
                                            : Motion::Curve {280, Motion::slideEasing()});
        return;
    }
    // A reveal under way goes on through the renders that follow it (the focus moving there).
    if (shown != fade->isShown())
        fade->jumpTo(shown);
}
