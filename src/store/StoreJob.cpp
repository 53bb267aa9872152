#include "StoreJob.h"

#include <QCoro/QCoroSignal>

StoreJob::StoreJob(quint64 id)
    : m_id(id)
{ }

void StoreJob::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished();
}

QCoro::Task<void> StoreJob::join()
{
    if (!m_finished)
        co_await qCoro(this, &StoreJob::finished);
}
