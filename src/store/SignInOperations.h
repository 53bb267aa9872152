#pragma once

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class JoinOffer;
class SessionStore;
class StoreContext;
struct AuthenticationAnswer;
struct KelvraViewer;

// The steps of the sign-in pages: password, e-mail and phone sign-in, registration, the phone
// change, and creating or joining an organisation. Steps of the e-mail and organisation pages
// report a failure through the store's message; the phone steps throw it.
class SignInOperations
{
public:
    explicit SignInOperations(StoreContext &context);

    QCoro::Task<void> loginWithPassword(QString account, QString password);
    QCoro::Task<std::optional<bool>> checkEmailRegistered(QString email);
    QCoro::Task<void> sendEmailCode(QString email);
    QCoro::Task<void> registerAccount(QString email, QString code, QString password, QString name,
                                      QString username, QString phone, QString phoneCode);
    // The code asked for with a solved captcha.
    QCoro::Task<void> sendPhoneCode(QString phone, QString captchaToken);
    QCoro::Task<std::optional<bool>> checkPhoneRegistered(QString phone);
    QCoro::Task<void> loginWithPhoneCode(QString phone, QString code, bool bind);
    QCoro::Task<void> loginWithPhonePassword(QString phone, QString password, QString code);
    QCoro::Task<void> checkPhoneChangeCode(QString code);
    QCoro::Task<void> changePhone(QString oldPhone, QString oldCode, QString phone, QString code);
    QCoro::Task<void> createOrganization(QString orgName, QString personName, QString avatarUrl);
    QCoro::Task<QList<JoinOffer>> loadJoinOffers();
    QCoro::Task<QList<JoinOffer>> findJoinOffers(QString email, QString code);
    QCoro::Task<void> joinOrganization(QString orgId, QString personName, QString avatarUrl);
    QCoro::Task<void> joinOrganizationWithCode(QString code, QString personName, QString avatarUrl);
    // The development build's sign-in from its environment: no consent, no saved session.
    QCoro::Task<void> signInForDevelopment(QString account, QString password);

    // Signs in with a token and the viewer that came with it.
    void applySignIn(const QString &token, const KelvraViewer &viewer);

private:
    // The authentication generation and consent revision a step started with.
    struct Guard
    {
        quint64 generation = 0;
        quint64 consentRevision = 0;
    };
    Guard takeGuard() const;
    bool holds(const Guard &guard) const;

    // The frame of a step that reports through the store's message: beginStep clears the message
    // and shows the busy mark; endStep runs `settleStep` and clears the mark, in one change.
    void beginStep();
    void endStep(const std::function<void()> &settleStep);
    void showFailure(const std::exception_ptr &failure, const QString &fallback);
    // Signs in and keeps the address typed, unless the privacy consent was withdrawn meanwhile.
    void applyEmailSignIn(const AuthenticationAnswer &answer, const QString &email);

    // The frame of the phone steps: the busy mark while `request` runs; a failure clears it and
    // is passed on, and a store gone meanwhile fails with unauthorized.
    template<typename T> QCoro::Task<T> whileBusy(std::function<QCoro::Task<T>()> request);
    // Signs in with the answer while the session and the guard of the step hold; otherwise
    // clears the busy mark and fails with unauthorized.
    void finishSignIn(bool current, const AuthenticationAnswer &answer);
    // For a number with no account, the consent to register it; throws unless given while the
    // guard holds.
    QCoro::Task<void> requireConsentIfNew(QString phone, Guard guard);

    // Clears the message and shows the step running; without a session, reports it and says no.
    bool beginOrganisationStep();
    // Ends a step of the organisation page sent with `token`: a refused token signs out, other
    // failures show their text, an answer is applied while the session and the guard hold.
    void endOrganisationStep(const QString &token, const Guard &guard,
                             const std::exception_ptr &failure, const QString &fallback,
                             const std::function<void()> &applyAnswer);
    enum class JoinKind { Offer, Code };
    QCoro::Task<void> runJoin(JoinKind kind, QString key, QString personName, QString avatarUrl);
    // After a join whose outcome is unknown: reads the account again and takes it when it shows
    // the join went through.
    QCoro::Task<void> confirmJoin(QString token, Guard guard);

    StoreContext &m_context;
};
