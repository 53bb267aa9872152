/*
 * Lists, saves, deletes and restores film studies, each as a coroutine that awaits one exchange
 * and turns the JSON answer into typed records. Plain helpers build the paths, bodies and errors,
 * so the coroutines hold just the exchange and the check of its answer. Missing envelopes and
 * unconfirmed deletions end in KelvraAPIError, records that do not decode in RecordDecodingError.
 * Deleting and restoring send the record's version along with its id.
 */
#include "KelvraFilmStudiesAPI.h"

#include "FilmStudyDeletion.h"
#include "FilmStudyRecord.h"
#include "FilmStudyRequest.h"
#include "FirstPerId.h"
#include "JsonReading.h"
#include "KelvraAPIError.h"
#include "RecordDecodingError.h"
#include <QJsonDocument>

namespace {

constexpr int studyListTimeoutSeconds = 20;
// Covers the POST and DELETE calls; the PATCH in saveFilmStudy passes no timeout of its own.
constexpr int studyWriteTimeoutSeconds = 15;

const QString filmStudiesPath = QStringLiteral("app/film-studies");

// GCC 12 cannot compile QStringLiteral inside a coroutine; texts and paths are built here.
KelvraAPIError incompleteList()
{
    return KelvraAPIError::unavailable(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "拉片响应不完整，请重试")));
}

KelvraAPIError unconfirmedDeletion()
{
    return KelvraAPIError::unavailable(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "删除未完成，请刷新后重试")));
}

QString studyItemKey(qsizetype index)
{
    return QStringLiteral("items[%1]").arg(index);
}

QJsonObject versionBody(qint64 version)
{
    return {{QStringLiteral("version"), version}};
}

// The suffix is appended as it stands and must bring its own slash, as "/restore" does.
QString studyPath(const QString &id, const char *suffix = "")
{
    return filmStudiesPath + QLatin1Char('/') + KelvraAPI::pathSegment(id) + QLatin1String(suffix);
}

// Dereferencing why relies on decode filling it whenever it returns no record.
FilmStudyRecord decodedRecord(const QJsonValue &json)
{
    std::optional<RecordDecodingError> why;
    if (auto record = FilmStudyRecord::decode(json, &why))
        return std::move(*record);
    throw *why;
}

} // namespace

namespace KelvraFilmStudiesAPI {

QCoro::Task<QList<FilmStudyRecord>> fetchFilmStudies(KelvraAPI api, QString token,
                                                     CancelToken cancel)
{
    const QJsonObject answer
        = co_await api.get(filmStudiesPath, token, {}, studyListTimeoutSeconds, cancel);
    const auto items = jsonObjectArray(answer.value(QLatin1String("items")));
    // A list that was read but holds no elements passes, so having no studies is told apart from
    // an answer without the list.
    if (answer.isEmpty() || !items)
        throw incompleteList();
    QList<FilmStudyRecord> records;
    records.reserve(items->size());
    for (qsizetype i = 0; i < items->size(); ++i) {
        std::optional<RecordDecodingError> why;
        auto record = FilmStudyRecord::decode(items->at(i), &why);
        // One bad record fails the whole fetch, and the error carries its position: a bad third
        // record is reported under items[2].
        if (!record)
            throw why->under(studyItemKey(i));
        records.append(std::move(*record));
    }
    // Runs after all items have decoded, so a malformed item fails the fetch even when its id was
    // seen before.
    co_return firstPerId(std::move(records));
}

QCoro::Task<FilmStudyRecord> saveFilmStudy(KelvraAPI api, QString token, std::optional<QString> id,
                                           FilmStudyRequest request, CancelToken cancel)
{
    const QJsonObject body = request.toJson();
    QJsonObject answer;
    // Presence alone picks the verb: an id that is set but empty still takes the PATCH branch.
    if (id)
        answer = co_await api.patchJSON(studyPath(*id), body, token, cancel);
    else
        answer
            = co_await api.postJSON(filmStudiesPath, body, token, studyWriteTimeoutSeconds, cancel);
    co_return decodedRecord(answer);
}

// Builds the request without sending it. The version travels in the body, so version 3 gives
// {"version":3}.
KelvraRequest filmStudyDeletionRequest(const QString &token, const QString &id, qint64 version)
{
    KelvraRequest request;
    request.method = "DELETE";
    request.path = studyPath(id);
    request.token = token;
    request.jsonBody = QJsonDocument(versionBody(version)).toJson(QJsonDocument::Compact);
    request.timeoutSeconds = studyWriteTimeoutSeconds;
    return request;
}

QCoro::Task<FilmStudyDeletion> deleteFilmStudy(KelvraAPI api, QString token, FilmStudyRecord record,
                                               CancelToken cancel)
{
    const QJsonObject answer
        = co_await api.send(filmStudyDeletionRequest(token, record.id, record.version), cancel);
    // Comparing with true makes a false flag and an absent one end alike, before any decoding of
    // the deletion.
    if (answer.isEmpty() || jsonFlag(answer.value(QLatin1String("ok"))) != true)
        throw unconfirmedDeletion();
    std::optional<RecordDecodingError> why;
    if (auto deletion = FilmStudyDeletion::decode(answer, &why))
        co_return std::move(*deletion);
    throw *why;
}

QCoro::Task<FilmStudyRecord> restoreFilmStudy(KelvraAPI api, QString token, QString id,
                                              qint64 version, CancelToken cancel)
{
    const QJsonObject answer = co_await api.postJSON(
        studyPath(id, "/restore"), versionBody(version), token, studyWriteTimeoutSeconds, cancel);
    co_return decodedRecord(answer);
}

} // namespace KelvraFilmStudiesAPI
