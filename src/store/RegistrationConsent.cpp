/*
 * Holds one agreement at a time and turns the consent sheet's clicks into the result of an awaited
 * coroutine. request() gives a question a number, publishes its target and sleeps until
 * requestEnded carries that number. The sheet, a cancelled caller and invalidate() end it through
 * finish(), which clears the shared sheet state before it wakes the waiter. An accepted target is
 * remembered, so asking for it again does not show the sheet.
 */
#include "RegistrationConsent.h"

#include "CancelState.h"

#include <QPointer>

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
    // Empty targets are refused before this comparison, because a forgotten agreement is an empty
    // string and would match one.
    if (target == m_acceptedTarget)
        co_return true;
    if (m_requestId)
        co_return false;

    const quint64 id = ++m_lastRequestId;
    m_requestId = id;
    // The box starts unticked for a new question, so a tick left from before cannot confirm it.
    m_checked = false;
    m_message.clear();
    m_target = target;
    emit changed();

    QPointer<RegistrationConsent> self(this);
    QMetaObject::Connection cancelled;
    if (CancelState *notifier = cancel.notifier()) {
        // Ends only this request: a newer one is never closed by an older caller's cancellation.
        cancelled = connect(notifier, &CancelState::cancelRequested, this, [self, id] {
            // The queued call runs from the event loop, not inside the canceller's own call. The
            // id is compared there, since the request may have ended and another begun in between.
            QMetaObject::invokeMethod(
                self,
                [self, id] {
                    if (self && self->m_requestId == id)
                        self->finish(false);
                },
                Qt::QueuedConnection);
        });
    }
    bool answer = false;
    for (;;) {
        const auto [endedId, endedAnswer]
            = co_await qCoro(this, &RegistrationConsent::requestEnded);
        // The signal is shared by successive requests, so an end with another number sends the
        // loop back to waiting.
        if (endedId == id) {
            answer = endedAnswer;
            break;
        }
    }
    QObject::disconnect(cancelled);
    co_return answer;
}

void RegistrationConsent::finish(bool answer)
{
    // The id is taken out before the signals go out, so their handlers already see no request
    // waiting and may start a new one.
    const std::optional<quint64> waiting = std::exchange(m_requestId, std::nullopt);
    const bool sheetChanged = m_target.has_value() || m_checked || !m_message.isEmpty();
    m_target.reset();
    m_checked = false;
    m_message.clear();
    if (sheetChanged)
        emit changed();
    if (waiting)
        emit requestEnded(*waiting, answer);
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
        // The target is copied before finish() resets it.
        m_acceptedTarget = *m_target;
        finish(true);
        return;
    }
    // The request stays open here: the person can tick the box and confirm again.
    m_message = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先勾选同意用户协议和隐私政策"));
    emit changed();
}
