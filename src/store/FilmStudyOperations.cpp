/*
 * Holds the film studies last read and sends reads, saves, deletions and restores through the
 * context's write(). Each operation passes a request that takes a token and a step that merges the
 * answer into m_records. The merging steps raise the revision through changed() when the held
 * state moves. Until loadFilmStudies() has succeeded, m_records stays unset and the other
 * operations leave it so.
 */
#include "FilmStudyOperations.h"
#include "KelvraFilmStudiesAPI.h"
#include "StoreInternals.h"

#include "FilmStudyDeletion.h"
#include "FilmStudyRecord.h"
#include "FilmStudyRequest.h"
#include "KelvraAPI.h"
#include "RecordLists.h"
#include "SessionStore.h"
#include "StoreContext.h"

FilmStudyOperations::FilmStudyOperations(StoreContext &context)
    : m_context(context)
{ }

void FilmStudyOperations::changed()
{
    // The revision goes up before the mark, so whoever reads it in response already sees the new
    // number.
    ++m_revision;
    m_context.markChanged();
}

void FilmStudyOperations::clear()
{
    // Without a list there is nothing to drop, so the revision stays and nobody is told of a
    // change.
    if (!m_records)
        return;
    m_records.reset();
    changed();
}

void FilmStudyOperations::keep(const FilmStudyRecord &record)
{
    // A record saved before the first read is not held: a list with just that record would pass
    // for the whole set.
    if (!m_records)
        return;
    keepById(*m_records, record);
    changed();
}

bool FilmStudyOperations::canUseFilmStudies() const
{
    const SessionStore &store = m_context.store();
    // The account is checked for presence as well, because the lines below dereference it.
    if (!store.isSignedIn() || !store.account())
        return false;
    if (store.account()->isSuper)
        return true;
    return store.account()->permissions.canEditModule(PermissionModule::Profile);
}

bool FilmStudyOperations::canEditFilmStudy(const FilmStudyRecord &record) const
{
    // This also guarantees that an account exists, which the dereference below relies on.
    if (!canUseFilmStudies())
        return false;
    const KelvraAccount &account = *m_context.store().account();
    if (account.isSuper)
        return true;
    return record.canEdit && record.creatorId == account.openId;
}

bool FilmStudyOperations::hasActiveWindow() const
{
    return m_context.hasActiveWindow();
}

QCoro::Task<QList<FilmStudyRecord>> FilmStudyOperations::loadFilmStudies()
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.write<QList<FilmStudyRecord>>(
        WriteRules::read(),
        [&api](QString token) { return KelvraFilmStudiesAPI::fetchFilmStudies(api, token); },
        [this](QList<FilmStudyRecord> &records) {
            m_records = records;
            changed();
        });
}

QCoro::Task<FilmStudyRecord> FilmStudyOperations::saveFilmStudy(std::optional<QString> id,
                                                                FilmStudyRequest request)
{
    const KelvraAPI &api = m_context.api();
    // The id and request are copied into the closure, so the request does not depend on this
    // coroutine's parameters.
    co_return co_await m_context.write<FilmStudyRecord>(
        WriteRules::read(),
        [&api, id, request](QString token) {
            return KelvraFilmStudiesAPI::saveFilmStudy(api, token, id, request);
        },
        [this](FilmStudyRecord &saved) { keep(saved); });
}

QCoro::Task<FilmStudyDeletion> FilmStudyOperations::deleteFilmStudy(FilmStudyRecord record)
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.write<FilmStudyDeletion>(
        WriteRules::read(),
        [&api, record](QString token) {
            return KelvraFilmStudiesAPI::deleteFilmStudy(api, token, record);
        },
        [this](FilmStudyDeletion &deleted) {
            // The revision moves only when a held record really went: deleting an id that is not
            // in the list, or deleting before the first read, changes nothing here.
            if (m_records && m_records->removeIf([&deleted](const FilmStudyRecord &held) {
                    return held.id == deleted.id;
                }) > 0)
                changed();
        });
}

QCoro::Task<FilmStudyRecord> FilmStudyOperations::restoreFilmStudy(QString id, qint64 version)
{
    const KelvraAPI &api = m_context.api();
    // Deletion took the record out of the list, so keep() usually meets a restored one as new; a
    // record still held is replaced under its id.
    co_return co_await m_context.write<FilmStudyRecord>(
        WriteRules::read(),
        [&api, id, version](QString token) {
            return KelvraFilmStudiesAPI::restoreFilmStudy(api, token, id, version);
        },
        [this](FilmStudyRecord &restored) { keep(restored); });
}
