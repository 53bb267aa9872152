#include "OffThread.h"

#include <QMetaObject>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int workerCount = 2;

// The worker threads and their queue; made on first use, ended at exit after the work running
// then (work still queued is dropped: nobody is left to take its result).
class Workers
{
public:
    static Workers &shared()
    {
        static Workers workers;
        return workers;
    }

    void add(std::function<void()> job)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_threads.empty()) {
                for (int i = 0; i < workerCount; ++i)
                    m_threads.emplace_back([this] { work(); });
            }
            m_queue.push_back(std::move(job));
            ++m_pending;
        }
        m_wake.notify_one();
    }

    int pending()
    {
        const std::lock_guard lock(m_mutex);
        return m_pending;
    }

    ~Workers()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_pending -= int(m_queue.size());
            m_queue.clear();
        }
        m_wake.notify_all();
        for (std::thread &thread : m_threads)
            thread.join();
    }

private:
    void work()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_stopping)
                    return;
                job = std::move(m_queue.front());
                m_queue.pop_front();
            }
            job();
            // Done once nothing of the job is held any more.
            job = nullptr;
            const std::lock_guard lock(m_mutex);
            --m_pending;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::thread> m_threads;
    int m_pending = 0;
    bool m_stopping = false;
};

// Lives in the awaiting thread and resumes the awaiting coroutine there. The worker calls it by
// name through the event queue, so that nothing of the worker's making crosses over with the
// call.
class Resumer : public QObject
{
    Q_OBJECT

public:
    explicit Resumer(std::coroutine_handle<> awaiting)
        : m_awaiting(awaiting)
    { }

    Q_INVOKABLE void resume()
    {
        deleteLater();
        m_awaiting.resume();
    }

private:
    std::coroutine_handle<> m_awaiting;
};

} // namespace

void OffThread::start(std::function<void()> job, std::coroutine_handle<> awaiting)
{
    auto *resumer = new Resumer(awaiting);
    Workers::shared().add([job = std::move(job), resumer]() mutable {
        job();
        // What the work held goes before the caller resumes: it holds copies of the caller's
        // lists as a rule, and a list still shared when the caller changes it is copied whole.
        job = nullptr;
        QMetaObject::invokeMethod(resumer, "resume", Qt::QueuedConnection);
    });
}

void OffThread::post(std::function<void()> job)
{
    Workers::shared().add(std::move(job));
}

int OffThread::pending()
{
    return Workers::shared().pending();
}

#include "OffThread.moc"
