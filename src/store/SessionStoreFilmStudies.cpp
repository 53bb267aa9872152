/*
 * Decides who may use and edit film studies, and loads, saves, deletes and restores them through
 * the API. The four operations share one sequence: take a session check, send the request through
 * refusalSignsOut with the token of that check, then return the answer only if the store still
 * exists and the check still holds. Nothing is cached in the store here; the records go straight
 * to the caller.
 */
#include "SessionStore.h"
#include "SessionStoreRefusal.h"

#include "FilmStudyDeletion.h"
#include "FilmStudyRecord.h"
#include "KelvraAPIError.h"

#include <QPointer>

bool SessionStore::canUseFilmStudies() const
{
    if (!isSignedIn() || !m_account)
        return false;
    // A super account needs no module permission.
    if (m_account->isSuper)
        return true;
    return m_account->permissions.canEditModule(PermissionModule::Profile);
}

bool SessionStore::canEditFilmStudy(const FilmStudyRecord &record) const
{
    // Also establishes that m_account is set, which the dereferences below rely on.
    if (!canUseFilmStudies())
        return false;
    if (m_account->isSuper)
        return true;
    // Both conditions count for ordinary accounts: a record marked editable but created by someone
    // else is refused.
    return record.canEdit && record.creatorId == m_account->openId;
}

QCoro::Task<QList<FilmStudyRecord>> SessionStore::loadFilmStudies()
{
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    QList<FilmStudyRecord> records
        = co_await refusalSignsOut(m_api.fetchFilmStudies(check.token), check.token);
    if (!self || !sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
    co_return records;
}

QCoro::Task<FilmStudyRecord> SessionStore::saveFilmStudy(std::optional<QString> id,
                                                         QJsonObject body)
{
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    FilmStudyRecord record
        = co_await refusalSignsOut(m_api.saveFilmStudy(check.token, id, body), check.token);
    // The request has already been answered here, so this error means that the session changed
    // during the wait, not that the save failed. The same goes for deleting and restoring.
    if (!self || !sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
    co_return record;
}

QCoro::Task<FilmStudyDeletion> SessionStore::deleteFilmStudy(FilmStudyRecord record)
{
    const SessionCheck check = takeSessionCheck();
    // After the wait `this` may be destroyed; the QPointer then reads null, and testing it first
    // keeps sessionCheckHolds from running on a dead object.
    QPointer<SessionStore> self(this);
    FilmStudyDeletion deletion
        = co_await refusalSignsOut(m_api.deleteFilmStudy(check.token, record), check.token);
    if (!self || !sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
    co_return deletion;
}

QCoro::Task<FilmStudyRecord> SessionStore::restoreFilmStudy(QString id, qint64 version)
{
    const SessionCheck check = takeSessionCheck();
    QPointer<SessionStore> self(this);
    FilmStudyRecord record
        = co_await refusalSignsOut(m_api.restoreFilmStudy(check.token, id, version), check.token);
    if (!self || !sessionCheckHolds(check))
        throw KelvraAPIError::unauthorized();
    co_return record;
}
