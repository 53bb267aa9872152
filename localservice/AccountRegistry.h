#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class StateReader;

// Who may sign in to the local service, and how. Members of the organisation sign in as their
// member record (ServiceState::member); accounts registered here that belong to no organisation
// yet keep their own profile ("outsider") in this registry.
//
// Codes are fixed test values of the local service, never real ones:
//   SMS code    246810  (phone sign-in, binding, password setting, phone change)
//   e-mail code 135790  (registration, join offers, e-mail change check)
class AccountRegistry
{
public:
    static inline const QString smsCode = QStringLiteral("246810");
    static inline const QString emailCode = QStringLiteral("135790");

    struct Account
    {
        QString openId;
        QString phone; // empty when none is bound
        QString email; // empty when none is known
        QString password; // empty when the account has none
        QJsonObject outsider; // the profile of an account outside the organisation; else empty
        QStringList pushDevices; // "environment:deviceToken"
    };

    void clear();
    QJsonObject toJson() const;
    void restore(const StateReader &saved);

    void put(const Account &account);
    bool remove(const QString &openId);
    std::optional<Account> byId(const QString &openId) const;
    std::optional<Account> byPhone(const QString &phone) const;
    std::optional<Account> byEmail(const QString &email) const; // case-insensitive
    std::optional<Account> byPhoneOrEmail(const QString &account) const;
    QList<Account> accounts() const { return m_accounts; }

    // The "viewer" of an account outside the organisation; empty for any other id.
    QJsonObject outsiderViewer(const QString &openId) const;

    // A new account outside any organisation, with a fresh id.
    Account registerOutsider(const QString &name, const QString &phone, const QString &email,
                             const QString &password);

    // E-mail addresses the organisation has invited; their join offers list it.
    QStringList invitedEmails() const { return m_invitedEmails; }
    void setInvitedEmails(const QStringList &emails) { m_invitedEmails = emails; }

    static QString newSessionToken();

private:
    int indexOf(const QString &openId) const;

    QList<Account> m_accounts;
    QStringList m_invitedEmails;
    int m_nextOutsider = 1;
};
