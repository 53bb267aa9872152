#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>

class Scheduler;
class SessionStore;

// A page's own reload run again when the people directory changed: at once while the page is not
// busy, else once when it stops being busy. Each run starts as a task of its own on the main
// thread (through the scheduler); a reload's failure is the page's own to show, and the
// generation counts as applied once the reload returned. `reload` hands back a task that does
// not refer to the function object itself (it may go with the page while the task runs).
class DirectoryReload : public QObject
{
    Q_OBJECT

public:
    using Generation = std::function<qint64()>;
    using Reload = std::function<QCoro::Task<void>()>;

    // Follows `generation`, read again each time `generationMayHaveChanged` is called.
    DirectoryReload(Generation generation, Scheduler &scheduler, Reload reload,
                    QObject *parent = nullptr);
    // Follows the store's directory generation on its change signal.
    DirectoryReload(const SessionStore &store, Scheduler &scheduler, Reload reload,
                    QObject *parent = nullptr);

    bool isBusy() const { return m_busy; }
    // The page's busy state; becoming idle applies the current generation.
    void setBusy(bool busy);
    // The generation the last finished reload was run for; 0 before any.
    qint64 applied() const { return m_applied; }
    void generationMayHaveChanged();

private:
    void startApplying(qint64 generation);
    QCoro::Task<void> apply(qint64 generation);

    Generation m_generation;
    Scheduler &m_scheduler;
    Reload m_reload;
    qint64 m_seen;
    qint64 m_applied = 0;
    bool m_busy = false;
};
