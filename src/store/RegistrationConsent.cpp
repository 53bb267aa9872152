#include "RegistrationConsent.h"

#include "CancelState.h"

#include <QCoro/QCoroSignal>

RegistrationConsent::RegistrationConsent(QObject *parent)
    : QObject(parent)
{ }

void RegistrationConsent::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    emit changed();
}

QCoro::Task<bool> RegistrationConsent::request(QString target, CancelToken cancel)
{
    if (target.isEmpty() || cancel.isCancelled())
        co_return false;
    if (target == m_acceptedTarget)
        co_return true;
    if (m_requestId)
        co_return false;

    const QUuid requestId = QUuid::createUuid();
    m_requestId = requestId;
    m_checked = false;
    m_message.clear();
    m_target = target;
    emit changed();

    QMetaObject::Connection cancelled;
    if (CancelState *notifier = cancel.notifier()) {
        // A late cancellation never ends a newer request.
        cancelled = connect(notifier, &CancelState::cancelRequested, this, [this, requestId] {
            if (m_requestId == requestId)
                finish(false);
        });
    }
    bool answer = false;
    for (;;) {
        const auto [answeredId, given] = co_await qCoro(this, &RegistrationConsent::answered);
        if (answeredId == requestId) {
            answer = given;
            break;
        }
    }
    QObject::disconnect(cancelled);
    co_return answer;
}

void RegistrationConsent::finish(bool answer)
{
    if (!m_requestId)
        return;
    const QUuid requestId = *std::exchange(m_requestId, std::nullopt);
    m_target.reset();
    m_checked = false;
    m_message.clear();
    emit changed();
    emit answered(requestId, answer);
}

void RegistrationConsent::invalidate()
{
    ++m_revision;
    m_acceptedTarget.clear();
    finish(false);
}

void RegistrationConsent::confirm()
{
    if (!m_target)
        return;
    if (m_checked) {
        m_acceptedTarget = *m_target;
        finish(true);
        return;
    }
    m_message = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先勾选同意用户协议和隐私政策"));
    emit changed();
}
