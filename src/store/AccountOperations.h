#pragma once

#include "AccountDeletionRequirement.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class AccountDeletionChoice;
class StoreContext;

// The signed-in account's own things: its name, picture and e-mail address, deleting it, a fault
// report and the device's registration for remote notifications.
class AccountOperations
{
public:
    explicit AccountOperations(StoreContext &context);

    // Shows the change at once and puts the account back when the write fails.
    QCoro::Task<void> updateProfile(std::optional<QString> nickname, std::optional<QString> avatar);
    QCoro::Task<bool> sendProfileEmailCode(QString purpose, QString email, QString oldCode);
    QCoro::Task<bool> checkOldEmailCode(QString oldCode);
    QCoro::Task<bool> changeAccountEmail(QString email, QString code, QString oldEmail,
                                         QString oldCode);
    // Keeps an address typed at sign-in as the account's e-mail (trimmed, lower case).
    void updateAccountEmail(const QString &text);

    // Outside the write frame: no busy mark, no account guard, and an unauthorized answer keeps
    // the session.
    QCoro::Task<void> sendFaultReport(QString description, QString contact, QString reportId,
                                      QString version);

    QCoro::Task<void> registerPushDevice(std::optional<QString> deviceToken,
                                         std::optional<QString> environment,
                                         bool notificationsEnabled);

    // The deletion plan, bound to the token and generation it was read under.
    struct PreparedDeletionPlan
    {
        QString token;
        quint64 generation = 0;
        QList<AccountDeletionRequirement> requirements;
    };
    const std::optional<PreparedDeletionPlan> &preparedDeletionPlan() const
    {
        return m_preparedDeletionPlan;
    }
    quint64 deletionPlanRevision() const { return m_deletionPlanRevision; }
    bool deletingOwnAccount() const { return m_deletingOwnAccount; }
    // Reads the plan and keeps it bound to the token and generation it was read under.
    QCoro::Task<QList<AccountDeletionRequirement>> loadDeletionPlan();
    // Deletes the account with choices that fit the kept plan, then signs out.
    QCoro::Task<void> deleteOwnAccount(QList<AccountDeletionChoice> choices);
    // Forgets the plan; a load still running will not keep its answer.
    void discardDeletionPlan();

private:
    // The code request ("old" or "new" purpose) or, without a purpose, the old-code check.
    QCoro::Task<bool> runEmailCodeStep(std::optional<QString> purpose, QString email,
                                       QString oldCode);
    // Whether the account signed in with `token` is still the session's.
    bool isSameAccount(const QString &token) const;

    StoreContext &m_context;
    quint64 m_deletionPlanRevision = 0;
    std::optional<PreparedDeletionPlan> m_preparedDeletionPlan;
    bool m_deletingOwnAccount = false;
};
