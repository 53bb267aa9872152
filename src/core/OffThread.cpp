#include "OffThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>

#include <condition_variable>
#include <deque>
#include <list>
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

std::atomic<bool> g_closing {false};

// The threads of work that waits, each made for one piece of work. A thread that ended is joined
// when the next one starts; at exit, or when the application object goes, the program waits for
// those still running.
class Loners
{
public:
    static Loners &shared()
    {
        static Loners loners;
        return loners;
    }

    void add(std::function<void()> job)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_routineAdded && QCoreApplication::instance()) {
            m_routineAdded = true;
            qAddPostRoutine([] { Loners::shared().joinAll(); });
        }
        m_threads.remove_if([](Loner &loner) {
            if (!loner.ended->load(std::memory_order_acquire))
                return false;
            loner.thread.join();
            return true;
        });
        auto ended = std::make_shared<std::atomic<bool>>(false);
        m_threads.push_back({std::thread([job = std::move(job), ended]() mutable {
                                 job();
                                 job = nullptr;
                                 ended->store(true, std::memory_order_release);
                             }),
                             ended});
    }

    ~Loners() { joinAll(); }

private:
    struct Loner
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    void joinAll()
    {
        g_closing.store(true, std::memory_order_release);
        std::list<Loner> threads;
        {
            const std::lock_guard lock(m_mutex);
            threads.swap(m_threads);
        }
        for (Loner &loner : threads)
            loner.thread.join();
    }

    std::mutex m_mutex;
    std::list<Loner> m_threads;
    bool m_routineAdded = false;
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

void OffThread::start(std::function<void()> job, std::coroutine_handle<> awaiting, bool alone)
{
    auto *resumer = new Resumer(awaiting);
    auto run = [job = std::move(job), resumer]() mutable {
        job();
        // What the work held goes before the caller resumes: it holds copies of the caller's
        // lists as a rule, and a list still shared when the caller changes it is copied whole.
        job = nullptr;
        QMetaObject::invokeMethod(resumer, "resume", Qt::QueuedConnection);
    };
    if (alone)
        Loners::shared().add(std::move(run));
    else
        Workers::shared().add(std::move(run));
}

bool OffThread::isClosing()
{
    return g_closing.load(std::memory_order_acquire);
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
