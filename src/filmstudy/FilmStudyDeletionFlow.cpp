/*
 * Runs the delete and restore requests as coroutines that share one request slot. Each puts a
 * fresh id in the slot, notes the account generation and page epoch, announces the busy state and
 * awaits the store. The answer touches the page, the undo entry and the hint only if both numbers
 * still match; finishMutation then frees the slot.
 */
#include "FilmStudyDeletionFlow.h"

#include "FilmStudyLoadFlow.h"
#include "FilmStudyOperations.h"
#include "FilmStudyPageModel.h"
#include "SessionStore.h"
#include "StoreFailure.h"
#include "StoreOutcome.h"

FilmStudyDeletionFlow::FilmStudyDeletionFlow(FilmStudyPageModel &page, SessionStore *store,
                                             QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_store(store)
{ }

void FilmStudyDeletionFlow::clearHint()
{
    if (m_hint.isEmpty())
        return;
    m_hint.clear();
    emit changed();
}

QCoro::Task<void> FilmStudyDeletionFlow::deleteRecord(FilmStudyRecord record)
{
    // A call made while a request runs is dropped without a hint.
    if (m_request || !m_store)
        co_return;
    // The flow and the store can both go away during the await, so local guards are tested
    // afterwards, before any member is read.
    QPointer<FilmStudyDeletionFlow> self(this);
    QPointer<SessionStore> store = m_store;
    const QUuid id = QUuid::createUuid();
    m_request = id;
    m_hint.clear();
    const quint64 generation = store->authenticationGeneration();
    const quint64 epoch = m_page.epoch();
    emit changed();

    const Outcome<FilmStudyDeletion> outcome
        = co_await settle(store->filmStudies().deleteFilmStudy(record));
    if (!self)
        co_return;
    const bool current
        = store && store->authenticationGeneration() == generation && epoch == m_page.epoch();
    if (current) {
        if (outcome.succeeded()) {
            m_page.loader().voidLoad();
            m_page.removeRecord(record.id);
            // Replaces an earlier entry; a failed deletion leaves that one in place.
            m_lastDeletion = outcome.value();
        } else {
            m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
        }
    }
    finishMutation(id);
}

QCoro::Task<void> FilmStudyDeletionFlow::undoDeletion()
{
    if (!m_lastDeletion || m_request || !m_store)
        co_return;
    QPointer<FilmStudyDeletionFlow> self(this);
    QPointer<SessionStore> store = m_store;
    const FilmStudyDeletion deletion = *m_lastDeletion;
    const QUuid id = QUuid::createUuid();
    m_request = id;
    m_hint.clear();
    const quint64 generation = store->authenticationGeneration();
    const quint64 epoch = m_page.epoch();
    emit changed();

    const Outcome<FilmStudyRecord> outcome
        = co_await settle(store->filmStudies().restoreFilmStudy(deletion.id, deletion.version));
    if (!self)
        co_return;
    const bool current
        = store && store->authenticationGeneration() == generation && epoch == m_page.epoch();
    if (current) {
        if (outcome.succeeded()) {
            // Dropped only on success, so a failed restore can be tried again.
            m_lastDeletion.reset();
            m_page.applySaved(outcome.value());
        } else {
            m_hint = failureText(outcome.failure(), StoreFailure::defaultMessage());
        }
    }
    finishMutation(id);
}

void FilmStudyDeletionFlow::finishMutation(const QUuid &id)
{
    // An answer that arrives after reset() and a newer request finds another id here and leaves
    // that request's slot alone.
    if (m_request == id)
        m_request.reset();
    emit changed();
}

void FilmStudyDeletionFlow::reset()
{
    m_request.reset();
    m_hint.clear();
    m_lastDeletion.reset();
    emit changed();
}
