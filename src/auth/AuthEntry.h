#pragma once

#include "AuthField.h"
#include "CancelSource.h"
#include "JoinOffer.h"
#include "LegalPages.h"
#include "MacLegalPolicy.h"
#include "PhoneAuthForm.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class RegistrationConsent;
class SessionStore;

// The state of everything shown before the main window: the chosen method, the e-mail step,
// the organisation step, focus, shakes, the legal document on show and the exit. It decides the
// step from its own state and the store's account; pages draw it and forward input to it.
class AuthEntry : public QObject
{
    Q_OBJECT

public:
    enum class Method { Phone, Email };
    enum class Step {
        Choices,
        PhoneBinding,
        Barred,
        Organisation,
        EmailPhoneStep,
        PhoneMethod,
        EmailMethod
    };

    static constexpr const char *signInMode = "登录";
    static constexpr const char *registerMode = "注册";
    static constexpr const char *joinMode = QT_TRANSLATE_NOOP("Kelvra", "加入组织");
    static constexpr const char *createMode = QT_TRANSLATE_NOOP("Kelvra", "创建组织");

    explicit AuthEntry(SessionStore *store, QObject *parent = nullptr);
    ~AuthEntry() override;

    // The session's message and busy state, for the steps' views.
    std::optional<QString> errorMessage() const;
    bool isLoggingIn() const;
    void signOut();
    // The online terms and privacy policy.
    LegalPages legalPages() const;
    // The consent the registration waits on, for the sheet that asks it.
    RegistrationConsent *registrationConsent() const;
    // The model of a phone form for one of the entry's steps, owned by `parent`.
    PhoneAuthForm *makePhoneForm(PhoneAuthForm::Inputs inputs, QObject *parent) const;

    std::optional<Method> method() const { return m_method; }
    Step step() const;
    bool isSignInPhase() const;
    bool choicesShowing() const { return !m_method && isSignInPhase(); }
    bool formIsOpen() const { return m_method ? true : !isSignInPhase(); }
    bool includesWelcome() const { return isSignInPhase() && !m_emailPhoneStep; }
    // Typewriter: sign-in phase, not the phone step, window active, no reduced motion.
    bool typewriterAnimates(bool sceneActive, bool reduceMotion) const;

    bool revealed() const { return m_revealed; }
    QString mode() const { return m_mode; }
    bool emailPhoneStep() const { return m_emailPhoneStep; }
    bool phoneFormBusy() const { return m_phoneFormBusy; }
    QString email() const { return m_email; }
    QString code() const { return m_code; }
    QString password() const { return m_password; }
    QString passwordAgain() const { return m_passwordAgain; }
    int codeWait() const { return m_codeWait; }
    bool isLooking() const { return m_looking; }
    bool isSendArmed() const { return m_sendArmed; }
    AuthFieldSet shaken() const { return m_shaken; }
    int shakeID() const { return m_shakeID; }
    int shakeToken(AuthField field) const { return m_shaken.contains(field) ? m_shakeID : 0; }
    std::optional<AuthField> focused() const { return m_focused; }
    bool isLifted() const { return m_lifted; }
    std::optional<MacLegalPolicy> loginPolicy() const { return m_loginPolicy; }
    bool isBusy() const;
    // The entry's rows on screen in the current step.
    AuthFieldSet visibleFields() const;

    QString orgMode() const { return m_orgMode; }
    QString orgName() const { return m_orgName; }
    QString invite() const { return m_invite; }
    QString personName() const { return m_personName; }
    const QImage &avatarImage() const { return m_avatarImage; }
    QString avatarDataURL() const { return m_avatarDataURL; }
    const QList<JoinOffer> &offers() const { return m_offers; }
    QString selectedOrgId() const { return m_selectedOrgId; }
    QString offersKey() const;

    // E-mail step derived values.
    QString codeSendLabel() const;
    bool isCodeSendEnabled() const;

    void chooseMethod(std::optional<Method> method);
    void revealFields(bool shown, const QString &mode);
    void shakeFields(const AuthFieldSet &fields);
    void submitFromKeyboard();
    void setFocused(std::optional<AuthField> field);

    void setEmail(const QString &email);
    void setCode(const QString &code);
    void setPassword(const QString &password);
    void setPasswordAgain(const QString &password);
    void setPhoneFormBusy(bool busy);
    void leaveEmailPhoneStep();
    void setLoginPolicy(std::optional<MacLegalPolicy> policy);

    void setOrgMode(const QString &mode);
    void setOrgName(const QString &name);
    void setInvite(const QString &invite);
    void setPersonName(const QString &name);
    void setAvatar(const QImage &image, const QString &dataURL);
    void clearAvatar();
    void chooseOffer(const QString &id);
    void cancelOffer();

    QCoro::Task<void> submitEmailStep();
    QCoro::Task<void> requestEmailCode();
    QCoro::Task<void> submitOrganization();
    QCoro::Task<void> loadOffers();
    // Loads the offers when the step shows and they were not loaded for this account yet.
    void ensureOffersLoaded();
    // The entry leaves the screen: a waiting consent is refused.
    void disappear();

signals:
    void changed();
    void focusRequested(std::optional<AuthField> field);
    // The method changed (the page animates the change).
    void methodChanged();
    // `revealFields` is about to change the rows of the e-mail form (the form animates the
    // change; other changes of the rows show at once).
    void fieldsRevealing();
    void liftedChanged(bool lifted);

private:
    void onStoreChanged();
    void setFocus(std::optional<AuthField> field);
    QCoro::Task<void> armSend();
    QCoro::Task<void> countDown();
    QCoro::Task<void> runOffersLoad(QString key);

    QPointer<SessionStore> m_store;
    std::optional<Method> m_method;
    bool m_revealed = false;
    bool m_phoneFormBusy = false;
    bool m_emailPhoneStep = false;
    QString m_mode = QString::fromUtf8(registerMode);
    QString m_orgMode = QString::fromUtf8(joinMode);
    QString m_email;
    QString m_code;
    QString m_personName;
    QImage m_avatarImage;
    QString m_avatarDataURL;
    QString m_password;
    QString m_passwordAgain;
    QString m_orgName;
    QString m_invite;
    QList<JoinOffer> m_offers;
    QString m_selectedOrgId;
    int m_codeWait = 0;
    bool m_looking = false;
    bool m_sendArmed = false;
    AuthFieldSet m_shaken;
    int m_shakeID = 0;
    std::optional<AuthField> m_focused;
    bool m_lifted = false;
    std::optional<MacLegalPolicy> m_loginPolicy;

    // What the reactions compare against.
    QString m_seenOpenId;
    std::optional<QString> m_seenError;
    bool m_seenSignedIn = false;
    QString m_loadedOffersKey;
    std::unique_ptr<CancelSource> m_offersCancel;
    CancelSource m_lifetime;
};
