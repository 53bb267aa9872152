#pragma once

#include "CancelSource.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

// Long-lived work of the store: an id, its cancel source and a completion joiners can await.
class StoreJob : public QObject
{
    Q_OBJECT
public:
    explicit StoreJob(quint64 id);

    quint64 id() const { return m_id; }
    CancelToken token() const { return m_cancel.token(); }
    void cancel() { m_cancel.cancel(); }
    bool isCancelled() const { return m_cancel.isCancelled(); }
    bool isFinished() const { return m_finished; }

    void finish();
    // Returns once the job has finished (at once when it already has).
    QCoro::Task<void> join();

signals:
    void finished();

private:
    quint64 m_id;
    CancelSource m_cancel;
    bool m_finished = false;
};

// Runs `body` with the job's cancel token, owned by nobody; the job finishes when the body ends,
// however it ends (a failure is the body's own to report).
QCoro::Task<void> runStoreJob(std::shared_ptr<StoreJob> job,
                              std::function<QCoro::Task<void>(CancelToken)> body);
