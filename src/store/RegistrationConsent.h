#pragma once

#include "CancelToken.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <optional>

// Agreement to the legal documents before an account is created. A sign-in step awaits
// `request`; the consent sheet answers through `confirm` or `finish`. Main thread only.
class RegistrationConsent : public QObject
{
    Q_OBJECT

public:
    explicit RegistrationConsent(QObject *parent = nullptr);

    // Present exactly while a request waits; the sheet is shown while it is.
    const std::optional<QString> &target() const { return m_target; }
    bool checked() const { return m_checked; }
    QString message() const { return m_message; }
    quint64 revision() const { return m_revision; }
    QString acceptedTarget() const { return m_acceptedTarget; }
    bool isWaiting() const { return m_requestId.has_value(); }

    void setChecked(bool checked);

    // True when the person agreed; false for an empty target, a cancelled caller, a second
    // request while one waits, or a refusal.
    QCoro::Task<bool> request(QString target, CancelToken cancel = {});
    // Ends the waiting request, if any, with the answer and resets the sheet state.
    void finish(bool answer);
    // Voids any given consent and refuses the waiting request.
    void invalidate();
    // The sheet's "同意并继续".
    void confirm();

signals:
    void changed();
    // Internal: a waiting request was answered.
    void answered(QUuid requestId, bool answer);

private:
    std::optional<QString> m_target;
    bool m_checked = false;
    QString m_message;
    quint64 m_revision = 0;
    QString m_acceptedTarget;
    std::optional<QUuid> m_requestId;
};
