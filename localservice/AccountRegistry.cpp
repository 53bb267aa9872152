/*
 * Keeps the accounts in memory as a list searched from front to back, with the invited emails and
 * the number for the next outsider beside it. Lookups hand out copies, so a changed account takes
 * effect only once it goes back through put, which matches on openId. toJson and restore share
 * their member names and must change together.
 */
#include "AccountRegistry.h"

#include "StateReader.h"

#include <QJsonArray>
#include <QRandomGenerator>

void AccountRegistry::clear()
{
    m_accounts.clear();
    m_invitedEmails.clear();
    m_nextOutsider = 1;
}

QJsonObject AccountRegistry::toJson() const
{
    QJsonArray accounts;
    for (const Account &account : m_accounts) {
        accounts.append(
            QJsonObject {{"openId", account.openId},
                         {"phone", account.phone},
                         {"email", account.email},
                         {"password", account.password},
                         {"outsider", account.outsider},
                         {"pushDevices", QJsonArray::fromStringList(account.pushDevices)}});
    }
    return {{"accounts", accounts},
            {"invitedEmails", QJsonArray::fromStringList(m_invitedEmails)},
            {"nextOutsider", m_nextOutsider}};
}

void AccountRegistry::restore(const StateReader &saved)
{
    // Restoring replaces the present state; without this the saved accounts would be added to
    // those already held.
    clear();
    for (const StateReader &account : saved.parts("accounts")) {
        // The values fill Account by position, so their order must follow the order of its fields.
        m_accounts.append({account.string("openId"), account.string("phone"),
                           account.string("email"), account.string("password"),
                           account.object("outsider"), account.strings("pushDevices")});
    }
    m_invitedEmails = saved.strings("invitedEmails");
    // The counter is restored too, so that numbers already given to outsiders are not given out
    // again.
    m_nextOutsider = int(saved.integer("nextOutsider"));
}

int AccountRegistry::indexOf(const QString &openId) const
{
    for (int i = 0; i < m_accounts.size(); ++i) {
        if (m_accounts.at(i).openId == openId)
            return i;
    }
    return -1;
}

void AccountRegistry::put(const Account &account)
{
    const int index = indexOf(account.openId);
    if (index < 0)
        m_accounts.append(account);
    else
        m_accounts[index] = account;
}

bool AccountRegistry::remove(const QString &openId)
{
    const int index = indexOf(openId);
    if (index < 0)
        return false;
    m_accounts.removeAt(index);
    return true;
}

std::optional<AccountRegistry::Account> AccountRegistry::byId(const QString &openId) const
{
    const int index = indexOf(openId);
    if (index < 0)
        return std::nullopt;
    return m_accounts.at(index);
}

std::optional<AccountRegistry::Account> AccountRegistry::byPhone(const QString &phone) const
{
    // Accounts may have an empty phone, and an empty search would match the first of them.
    if (phone.isEmpty())
        return std::nullopt;
    for (const Account &account : m_accounts) {
        if (account.phone == phone)
            return account;
    }
    return std::nullopt;
}

std::optional<AccountRegistry::Account> AccountRegistry::byEmail(const QString &email) const
{
    if (email.isEmpty())
        return std::nullopt;
    for (const Account &account : m_accounts) {
        if (account.email.compare(email, Qt::CaseInsensitive) == 0)
            return account;
    }
    return std::nullopt;
}

std::optional<AccountRegistry::Account>
AccountRegistry::byPhoneOrEmail(const QString &account) const
{
    // A phone match wins; the email is tried only when no phone fits.
    if (const auto found = byPhone(account))
        return found;
    return byEmail(account);
}

QJsonObject AccountRegistry::outsiderViewer(const QString &openId) const
{
    const std::optional<Account> account = byId(openId);
    // An empty outsider object marks an account that has no viewer here, and gets the same empty
    // answer as an unknown id.
    if (!account || account->outsider.isEmpty())
        return {};
    QJsonObject viewer = account->outsider;
    // The account's own fields go in after the copy, so they win over members of the same name in
    // the saved object.
    viewer.insert("openId", account->openId);
    viewer.insert("phone", account->phone);
    viewer.insert("email", account->email);
    viewer.insert("needsPhone", account->phone.isEmpty());
    // A missing member or one of another type becomes false. A newly registered outsider keeps
    // needsOrg as true and gets false for the other three.
    for (const char *key : {"needsOrg", "awaitingAllow", "isSuper", "importedData"})
        viewer.insert(QLatin1String(key), viewer.value(QLatin1String(key)).toBool());
    for (const char *key : {"title", "department", "ledger", "joinCode"})
        viewer.insert(QLatin1String(key), viewer.value(QLatin1String(key)).toString());
    if (!viewer.value("permissions").isObject())
        viewer.insert("permissions", QJsonObject());
    return viewer;
}

AccountRegistry::Account AccountRegistry::registerOutsider(const QString &name,
                                                           const QString &phone,
                                                           const QString &email,
                                                           const QString &password)
{
    // The number is taken and advanced in one step, and serves both ids: the first outsider is
    // u-new-1 with acc-new-1.
    const int number = m_nextOutsider++;
    Account account;
    account.openId = QStringLiteral("u-new-%1").arg(number);
    account.phone = phone;
    account.email = email;
    account.password = password;
    account.outsider = {{"accountId", QStringLiteral("acc-new-%1").arg(number)},
                        {"name", name},
                        {"avatarColor", "#8E8E93"},
                        {"needsOrg", true}};
    put(account);
    return account;
}

QString AccountRegistry::newSessionToken()
{
    // Three words of 64 random bits give 48 hex digits. Each word is padded to 16, so 255 becomes
    // 00000000000000ff and the token length never varies.
    quint64 words[3];
    QRandomGenerator::system()->fillRange(words);
    QString token = QStringLiteral("local-session-");
    for (quint64 word : words)
        token += QString::number(word, 16).rightJustified(16, QLatin1Char('0'));
    return token;
}
