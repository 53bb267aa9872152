#include "FilmStudyOperations.h"
#include "KelvraFilmStudiesAPI.h"

#include "FilmStudyDeletion.h"
#include "FilmStudyRecord.h"
#include "FilmStudyRequest.h"
#include "KelvraAPI.h"
#include "SessionStore.h"
#include "StoreContext.h"

FilmStudyOperations::FilmStudyOperations(StoreContext &context)
    : m_context(context)
{ }

bool FilmStudyOperations::canUseFilmStudies() const
{
    const SessionStore &store = m_context.store();
    if (!store.isSignedIn() || !store.account())
        return false;
    if (store.account()->isSuper)
        return true;
    return store.account()->permissions.canEditModule(PermissionModule::Profile);
}

bool FilmStudyOperations::canEditFilmStudy(const FilmStudyRecord &record) const
{
    if (!canUseFilmStudies())
        return false;
    const KelvraAccount &account = *m_context.store().account();
    if (account.isSuper)
        return true;
    return record.canEdit && record.creatorId == account.openId;
}

QCoro::Task<QList<FilmStudyRecord>> FilmStudyOperations::loadFilmStudies()
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.read<QList<FilmStudyRecord>>(
        [&api](QString token) { return KelvraFilmStudiesAPI::fetchFilmStudies(api, token); });
}

QCoro::Task<FilmStudyRecord> FilmStudyOperations::saveFilmStudy(std::optional<QString> id,
                                                                FilmStudyRequest request)
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.write<FilmStudyRecord>(
        WriteRules::read(), [&api, id, request](QString token) {
            return KelvraFilmStudiesAPI::saveFilmStudy(api, token, id, request);
        });
}

QCoro::Task<FilmStudyDeletion> FilmStudyOperations::deleteFilmStudy(FilmStudyRecord record)
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.write<FilmStudyDeletion>(
        WriteRules::read(), [&api, record](QString token) {
            return KelvraFilmStudiesAPI::deleteFilmStudy(api, token, record);
        });
}

QCoro::Task<FilmStudyRecord> FilmStudyOperations::restoreFilmStudy(QString id, qint64 version)
{
    const KelvraAPI &api = m_context.api();
    co_return co_await m_context.write<FilmStudyRecord>(
        WriteRules::read(), [&api, id, version](QString token) {
            return KelvraFilmStudiesAPI::restoreFilmStudy(api, token, id, version);
        });
}
