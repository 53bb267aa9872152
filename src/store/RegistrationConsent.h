#pragma once

#include "CancelToken.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// Agreement to the terms and the privacy policy before an account is created. A sign-in step
// awaits request(); the consent sheet shows while a target is present and answers through
// confirm() or finish(). One request waits at most. Lives on the GUI thread.
class RegistrationConsent : public QObject
{
    Q_OBJECT

public:
    explicit RegistrationConsent(QObject *parent = nullptr);

    // "email:<address>" or "phone:<number>" while a request waits.
    const std::optional<QString> &target() const { return m_target; }
    bool checked() const { return m_checked; }
    QString message() const { return m_message; }
    quint64 revision() const { return m_revision; }
    QString acceptedTarget() const { return m_acceptedTarget; }
    bool isWaiting() const { return m_requestId.has_value(); }

    void setChecked(bool checked);

    // True when the person agreed; false for an empty target, a cancelled caller, a request
    // while another waits, or a refusal. A target agreed to before is granted at once.
    QCoro::Task<bool> request(QString target, CancelToken cancel = {});
    // Ends the waiting request, if any, with the answer and resets the sheet state.
    void finish(bool answer);
    // Forgets the agreement and refuses the waiting request; the store calls it on every token
    // change and on sign-out.
    void invalidate();
    // The sheet's confirm button: accepts the target when the box is ticked, else asks for it.
    void confirm();

signals:
    void changed();
    // Internal: a waiting request ended with an answer.
    void requestEnded(quint64 requestId, bool answer);

private:
    std::optional<QString> m_target;
    bool m_checked = false;
    QString m_message;
    quint64 m_revision = 0;
    QString m_acceptedTarget;
    std::optional<quint64> m_requestId;
    quint64 m_lastRequestId = 0;
};
