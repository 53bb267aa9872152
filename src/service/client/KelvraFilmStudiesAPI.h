#pragma once

#include "CancelToken.h"
#include "KelvraAPI.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class QDateTime;
struct FilmStudyRecord;
struct FilmStudyDeletion;
struct FilmStudyRequest;

// Film studies under "app/film-studies". Records are decoded strictly; a record that does not
// decode throws RecordDecodingError.
// Each is one exchange over `api`, which the call copies.
namespace KelvraFilmStudiesAPI {

QCoro::Task<QList<FilmStudyRecord>> fetchFilmStudies(KelvraAPI api, QString token,
                                                     CancelToken cancel = {});
// POST a new record (no id) or PATCH an existing one.
QCoro::Task<FilmStudyRecord> saveFilmStudy(KelvraAPI api, QString token, std::optional<QString> id,
                                           FilmStudyRequest request, CancelToken cancel = {});
// DELETE with the record's version in a JSON body; the answer must confirm with "ok".
QCoro::Task<FilmStudyDeletion> deleteFilmStudy(KelvraAPI api, QString token, FilmStudyRecord record,
                                               CancelToken cancel = {});
QCoro::Task<FilmStudyRecord> restoreFilmStudy(KelvraAPI api, QString token, QString id,
                                              qint64 version, CancelToken cancel = {});
KelvraRequest filmStudyDeletionRequest(const QString &token, const QString &id, qint64 version);

} // namespace KelvraFilmStudiesAPI
