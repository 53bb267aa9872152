/*
 * Reruns a page's reload when the directory's generation number moves. A change is noticed by
 * comparing with m_seen, goes through the scheduler, and reaches apply(), which skips it while the
 * page is busy or when that generation is already in m_applied. m_seen starts at the current
 * generation, so construction alone triggers nothing.
 */
#include "DirectoryReload.h"

#include "DetachedWork.h"
#include "Scheduler.h"
#include "SessionStore.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcDirectoryReload, "kelvra.store.directoryreload")

DirectoryReload::DirectoryReload(Generation generation, Scheduler &scheduler, Reload reload,
                                 QObject *parent)
    : QObject(parent)
    , m_generation(std::move(generation))
    , m_scheduler(scheduler)
    , m_reload(std::move(reload))
    , m_seen(m_generation())
{ }

// The lambda holds the store by reference, so the store must outlive this object.
DirectoryReload::DirectoryReload(const SessionStore &store, Scheduler &scheduler, Reload reload,
                                 QObject *parent)
    : DirectoryReload([&store] { return store.directoryGeneration(); }, scheduler,
                      std::move(reload), parent)
{
    connect(&store, &SessionStore::changed, this, &DirectoryReload::generationMayHaveChanged);
}

void DirectoryReload::generationMayHaveChanged()
{
    const qint64 generation = m_generation();
    if (generation == m_seen)
        return;
    // Recorded even while busy: if 4 becomes 5 then, apply(5) returns at once, and setBusy(false)
    // later starts it again from m_applied's point of view.
    m_seen = generation;
    startApplying(generation);
}

void DirectoryReload::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    if (!busy)
        startApplying(m_generation());
}

void DirectoryReload::startApplying(qint64 generation)
{
    const QPointer<DirectoryReload> self(this);
    m_scheduler.callAfter(0, [self, generation] {
        if (self)
            self->apply(generation);
    });
}

QCoro::Task<void> DirectoryReload::apply(qint64 generation)
{
    if (generation == m_applied || m_busy)
        co_return;
    const DetachedWork::Guard running;
    // The page may be destroyed during the await, so m_applied is written only after checking this
    // pointer.
    const QPointer<DirectoryReload> self(this);
    try {
        co_await m_reload();
    } catch (...) {
        // The page shows its own reload's failure; the generation is tried again when the page
        // next stops being busy.
        qCDebug(lcDirectoryReload)
            << "a directory reload failed; generation" << generation << "stays unapplied";
        co_return;
    }
    if (self)
        m_applied = generation;
}
