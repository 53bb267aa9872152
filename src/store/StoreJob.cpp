/*
 * Runs a job's body and signals its end once, to however many joiners are waiting.
 */
#include "StoreJob.h"
#include "DetachedTask.h"

#include "DetachedWork.h"

#include <QCoro/QCoroSignal>

StoreJob::StoreJob(quint64 id)
    : m_id(id)
{ }

void StoreJob::finish()
{
    if (m_finished)
        return;
    // Set before the signal, so a slot that calls finish() or join() again returns at once.
    m_finished = true;
    emit finished();
}

QCoro::Task<void> StoreJob::join()
{
    // Awaiting a signal that has already been emitted would never resume.
    if (!m_finished)
        co_await qCoro(this, &StoreJob::finished);
}

QCoro::Task<void> runStoreJob(std::shared_ptr<StoreJob> job,
                              std::function<QCoro::Task<void>(CancelToken)> body)
{
    const DetachedWork::Guard running;
    try {
        co_await body(job->token());
    } catch (...) {
        // The body settles its own failures; nothing else is left to tell.
        logDroppedFailure("StoreJob: a job");
    }
    job->finish();
}
