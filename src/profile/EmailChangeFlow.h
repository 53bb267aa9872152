#pragma once

#include "AuthField.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class Clock;
class SessionStore;
struct KelvraAccount;

// The two-step e-mail change: prove the current address with a code, then confirm the new one
// with a code sent to it. Code requests wait 60 seconds per address; the waits outlive the
// panel and are emptied only by an account change.
class EmailChangeFlow : public QObject
{
    Q_OBJECT
public:
    static constexpr int resendWaitSeconds = 60;

    EmailChangeFlow(SessionStore *store, const Clock *clock, QObject *parent = nullptr);

    bool isShowing() const { return m_showing; }
    bool isChanging() const { return m_changing; }
    // Step 2: the new address.
    bool oldEmailVerified() const { return m_oldEmailVerified; }
    QString nextEmail() const { return m_nextEmail; }
    void setNextEmail(const QString &text);
    QString emailCode() const { return m_emailCode; }
    void setEmailCode(const QString &text);
    bool isSendingCode() const { return m_sendingCode; }
    // Sending a code or, in the store, a sign-in step.
    bool isWorking() const;
    std::optional<AuthField> focus() const { return m_focus; }
    void setFocus(std::optional<AuthField> field);
    int shakeEmail() const { return m_shakeEmail; }

    // "old:" or "new:" and the address of the current step, trimmed and lower case.
    QString resendKey() const;
    qint64 resendSeconds(const QDateTime &at) const;
    // "发送中…", "发送" or the seconds left, in the interface language.
    QString sendLabel(const QDateTime &at) const;
    bool canSend(const QDateTime &at) const;
    bool canConfirm() const;

    void begin(const KelvraAccount &account);
    // Closes the panel and forgets the change; the waits stay.
    void close();
    void reset();
    // An account change: the panel closes and every wait is forgotten.
    void forgetAccount();

    QCoro::Task<void> sendCode();
    QCoro::Task<void> confirmStep();
    // The flow's clock.
    QDateTime now() const;

signals:
    void changed();

private:
    void refuse();
    // The step's text checks.
    static bool isAddress(const QString &address);
    static bool isCode(const QString &code);

    QPointer<SessionStore> m_store;
    const Clock *m_clock;
    bool m_showing = false;
    bool m_changing = false;
    bool m_oldEmailVerified = false;
    QString m_verifiedOldEmail;
    QString m_verifiedOldEmailCode;
    QString m_nextEmail;
    QString m_emailCode;
    bool m_sendingCode = false;
    std::optional<AuthField> m_focus;
    QHash<QString, QDateTime> m_resendDates;
    int m_shakeEmail = 0;
};
