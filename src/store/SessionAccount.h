#pragma once

#include "KelvraAccount.h"
#include "SessionPermissions.h"

#include <QString>

#include <optional>

class StoreContext;
struct KelvraViewer;
enum class SessionSource;

// The session and its account: the token and its authentication generation, where the session
// came from, the signed-in account and what it may do, and the sign-in sheet's state. Every
// other area reads the session from here.
class SessionAccount
{
public:
    SessionAccount(StoreContext &context, SessionSource source);

    SessionSource source() const { return m_source; }
    const std::optional<KelvraAccount> &account() const { return m_account; }
    const std::optional<QString> &token() const { return m_token; }
    quint64 generation() const { return m_generation; }
    const SessionPermissions &permissions() const { return m_permissions; }
    bool isSignedIn() const;
    bool isLoggingIn() const { return m_isLoggingIn; }
    bool privacyAccepted() const { return m_privacyAccepted; }
    bool isLoginPresented() const { return m_isLoginPresented; }
    bool receivesRemoteNotifications() const { return m_receivesRemoteNotifications; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }

    // The token a write sends: throws unauthorized unless an account with a token is signed in.
    QString requireAccountToken() const;
    // Still the account that sent `token` (and, when given, the same authentication generation).
    bool isCurrentAccount(const QString &token,
                          std::optional<quint64> generation = std::nullopt) const;

    // A new token starts a new authentication generation: the registration consent, the
    // deletion plan, the push registration and the records the areas kept for the old one go.
    void setToken(const std::optional<QString> &token);
    void setSource(SessionSource source);
    void setAccount(const std::optional<KelvraAccount> &account);
    // The account the service's viewer describes; the e-mail typed at sign-in is kept while the
    // viewer has none for the same member.
    void applyViewer(const KelvraViewer &viewer);
    void setLoggingIn(bool busy);
    void setPrivacyAccepted(bool accepted);
    void setLoginPresented(bool presented);
    void setReceivesRemoteNotifications(bool receives);
    void setErrorMessage(const std::optional<QString> &message);
    // Sign-out: a guest without a message or a sign-in sheet (the token and the account are
    // cleared by their own setters).
    void clearSignedOut();

private:
    StoreContext &m_context;
    SessionSource m_source;
    std::optional<KelvraAccount> m_account;
    std::optional<QString> m_token;
    quint64 m_generation = 0;
    SessionPermissions m_permissions;
    bool m_isLoggingIn = false;
    bool m_privacyAccepted = true;
    bool m_isLoginPresented = false;
    bool m_receivesRemoteNotifications = false;
    std::optional<QString> m_errorMessage;
};
