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
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_return co_await m_context.readInSession(
        KelvraFilmStudiesAPI::fetchFilmStudies(m_context.api(), check.token), check);
}

QCoro::Task<FilmStudyRecord> FilmStudyOperations::saveFilmStudy(std::optional<QString> id,
                                                                FilmStudyRequest request)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_return co_await m_context.readInSession(
        KelvraFilmStudiesAPI::saveFilmStudy(m_context.api(), check.token, id, request), check);
}

QCoro::Task<FilmStudyDeletion> FilmStudyOperations::deleteFilmStudy(FilmStudyRecord record)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_return co_await m_context.readInSession(
        KelvraFilmStudiesAPI::deleteFilmStudy(m_context.api(), check.token, record), check);
}

QCoro::Task<FilmStudyRecord> FilmStudyOperations::restoreFilmStudy(QString id, qint64 version)
{
    const StoreContext::SessionCheck check = m_context.takeSessionCheck();
    co_return co_await m_context.readInSession(
        KelvraFilmStudiesAPI::restoreFilmStudy(m_context.api(), check.token, id, version), check);
}
