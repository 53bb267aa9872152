/*
 * Reads the film-study rows from the session store and hands them to the page model, on demand or
 * in a repeating poll. A tick awaits one load and only then books the next call with the
 * scheduler, so the interval counts from the end of a load. Stopping raises the run number, which
 * makes ticks and answers of older runs drop out. Each load also has its own request id, and only
 * the load still holding that id may deliver rows.
 */
#include "FilmStudyLoadFlow.h"

#include "DetachedTask.h"
#include "FilmStudyDeletionFlow.h"
#include "FilmStudyOperations.h"
#include "FilmStudyPageModel.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

FilmStudyLoadFlow::FilmStudyLoadFlow(FilmStudyPageModel &page, SessionStore *store,
                                     Scheduler *scheduler, QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_store(store)
    , m_scheduler(scheduler ? scheduler : &Scheduler::system())
    , m_schedulerLife(m_scheduler->lifetime())
{ }

FilmStudyLoadFlow::~FilmStudyLoadFlow()
{
    cancelPending();
}

void FilmStudyLoadFlow::cancelPending()
{
    // The scheduler is a raw pointer, so its lifetime token is tested before the pointer is used.
    if (m_pending && !m_schedulerLife.expired())
        m_scheduler->cancelCall(*m_pending);
    m_pending.reset();
}

void FilmStudyLoadFlow::start()
{
    stop();
    if (!m_page.allowsPage())
        return;
    m_polling = true;
    runDetached(tick(m_run), "FilmStudyLoadFlow: poll");
}

void FilmStudyLoadFlow::stop()
{
    // A tick suspended in load() sees the raised run when it resumes and returns without booking
    // another call.
    ++m_run;
    m_polling = false;
    cancelPending();
    voidLoad();
}

QCoro::Task<void> FilmStudyLoadFlow::tick(quint64 run)
{
    QPointer<FilmStudyLoadFlow> self(this);
    if (run != m_run)
        co_return;
    // With rows on screen the load is silent; with none it shows as loading. Without an active
    // window the read is skipped, but the next tick is still booked.
    if (m_store && m_store->filmStudies().hasActiveWindow())
        co_await load(!m_page.rows().isEmpty());
    // The flow, the run or the scheduler can end during the await, so all are tested again before
    // members are used.
    if (!self || run != m_run || m_schedulerLife.expired())
        co_return;
    m_pending = m_scheduler->callAfter(pollInterval, [self, run] {
        if (!self || run != self->m_run)
            return;
        self->m_pending.reset();
        runDetached(self->tick(run), "FilmStudyLoadFlow: poll");
    });
}

QCoro::Task<void> FilmStudyLoadFlow::load(bool silent)
{
    if (m_request || m_page.deletion().isMutating() || !m_page.allowsPage() || !m_store)
        co_return;
    QPointer<FilmStudyLoadFlow> self(this);
    QPointer<SessionStore> store = m_store;
    if (!silent)
        m_page.deletion().clearHint();
    const QUuid id = QUuid::createUuid();
    m_request = id;
    m_loading = !silent;
    // These values are taken before the await and compared after it. An answer for another
    // account, scope, run or epoch is dropped.
    const quint64 generation = store->authenticationGeneration();
    const QString key = m_page.scopeKey();
    const quint64 run = m_run;
    const quint64 epoch = m_page.epoch();
    if (!silent)
        emit changed();

    const Outcome<QList<FilmStudyRecord>> outcome
        = co_await settle(store->filmStudies().loadFilmStudies());
    if (!self)
        co_return;
    const bool current = m_request == id && store && store->authenticationGeneration() == generation
        && m_page.scopeKey() == key && run == m_run && epoch == m_page.epoch();
    if (current) {
        if (outcome.succeeded()) {
            const bool hadHint = !m_loadHint.isEmpty();
            m_loadHint.clear();
            if (hadHint)
                emit changed();
            m_page.setLoadedRows(outcome.value());
        } else if (!silent || m_page.rows().isEmpty()) {
            // A silent failure with rows on screen says nothing.
            m_loadHint = failureText(outcome.failure(), StoreFailure::defaultMessage());
            emit changed();
        }
    }
    finishLoad(id);
}

void FilmStudyLoadFlow::finishLoad(const QUuid &id)
{
    // A load that was voided or replaced must not clear the request or the loading state of a
    // newer one.
    if (m_request != id)
        return;
    m_request.reset();
    if (m_loading) {
        m_loading = false;
        emit changed();
    }
}

void FilmStudyLoadFlow::retry()
{
    runDetached(load(false), "FilmStudyLoadFlow: retry");
}

void FilmStudyLoadFlow::voidLoad()
{
    m_request.reset();
    if (m_loading) {
        m_loading = false;
        emit changed();
    }
}

void FilmStudyLoadFlow::reset()
{
    stop();
    if (!m_loadHint.isEmpty()) {
        m_loadHint.clear();
        emit changed();
    }
}
