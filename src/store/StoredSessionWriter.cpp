/*
 * Holds at most one waiting entry and one coroutine that drains it through OffThread. A dispatched
 * write carries the generation it was made for and compares it under the shared mutex, so a
 * removal that came first turns it into nothing. Shared is owned jointly with the dispatched work
 * and can outlive the writer.
 */
#include "StoredSessionWriter.h"

#include "DetachedTask.h"
#include "OffThread.h"

#include <QSettings>

#include <mutex>
#include <utility>

// The settings writes and removals of one writer, in turn: the generation moves with each
// removal, and a write made for an earlier one writes nothing.
struct StoredSessionWriter::Shared
{
    std::mutex mutex;
    quint64 generation = 0;
};

StoredSessionWriter::StoredSessionWriter()
    : m_shared(std::make_shared<Shared>())
    , m_alive(std::make_shared<int>(0))
{ }

StoredSessionWriter::~StoredSessionWriter()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        ++m_shared->generation;
        if (m_queued) {
            QSettings settings;
            StoredSession::writeEntry(settings, *m_queued);
        }
    }
    if (const std::shared_ptr<StoreJob> job = std::exchange(m_writing, nullptr))
        job->finish();
}

void StoredSessionWriter::write(StoredSession::Entry entry)
{
    m_queued = std::move(entry);
    if (m_writing)
        return;
    // Set before the coroutine starts, because writeQueued clears it when it finishes.
    m_writing = std::make_shared<StoreJob>(0);
    runDetached(writeQueued(), "StoredSessionWriter: the session entry written");
}

void StoredSessionWriter::remove()
{
    const std::lock_guard lock(m_shared->mutex);
    ++m_shared->generation;
    m_queued.reset();
    QSettings settings;
    StoredSession::removeEntry(settings);
}

QCoro::Task<void> StoredSessionWriter::writeQueued()
{
    // Taken before the first suspension: after co_await the writer may be gone, and no member may
    // be touched until this is checked.
    const std::weak_ptr<int> alive = m_alive;
    while (m_queued) {
        StoredSession::Entry entry = std::move(*m_queued);
        // Moving the entry out leaves the optional engaged; without the reset the loop would never
        // end.
        m_queued.reset();
        quint64 generation = 0;
        {
            const std::lock_guard lock(m_shared->mutex);
            generation = m_shared->generation;
        }
        co_await OffThread::run([shared = m_shared, entry = std::move(entry), generation] {
            const std::lock_guard lock(shared->mutex);
            if (shared->generation != generation)
                return;
            QSettings settings;
            StoredSession::writeEntry(settings, entry);
        });
        if (alive.expired())
            co_return;
    }
    if (const std::shared_ptr<StoreJob> job = std::exchange(m_writing, nullptr))
        job->finish();
}
