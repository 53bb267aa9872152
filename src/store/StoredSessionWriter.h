#pragma once

#include "StoreJob.h"
#include "StoredSession.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// Writes the session's settings entry beside the GUI thread: the settings file also holds the
// notice memory, so a write reads and writes far more than the entry. One write runs at a time
// and the latest entry is the last written. A removal runs at once, after a write in flight,
// and drops the writes that wait; what still waits when the writer goes is written then.
class StoredSessionWriter
{
public:
    StoredSessionWriter();
    ~StoredSessionWriter();
    StoredSessionWriter(const StoredSessionWriter &) = delete;
    StoredSessionWriter &operator=(const StoredSessionWriter &) = delete;

    void write(StoredSession::Entry entry);
    void remove();
    // The writes under way, finished when the last one waiting is written; null when none is.
    std::shared_ptr<StoreJob> writing() const { return m_writing; }

private:
    struct Shared;
    QCoro::Task<void> writeQueued();

    std::shared_ptr<Shared> m_shared;
    std::optional<StoredSession::Entry> m_queued;
    std::shared_ptr<StoreJob> m_writing;
    // Gone with the writer, so that a write that ends later touches nothing of it.
    std::shared_ptr<int> m_alive;
};
