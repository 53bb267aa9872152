/*
 * Checks a film study client end to end: the typed API calls are sent to a local HTTP service, and
 * both the result and the request that arrived are compared with tables. Most service tests drive
 * one coroutine, run, which picks the API call by operation name and passes its task to
 * summarised, so records, deletions and lists all end as one comparable text. awaitOutcome then
 * waits for the task, and outcomeText adds the errors to that same text form. The decoders, the
 * request builder and the list filter are also tested directly, without a request. Service and
 * client are rebuilt around each test row, so sample versions, ids and the request log start
 * afresh each time.
 */
#include "AnswerWith.h"
#include "AwaitServiceOutcome.h"
#include "FilmStudyDeletion.h"
#include "FilmStudyFilter.h"
#include "FilmStudyRecord.h"
#include "FilmStudyRequest.h"
#include "FilmStudyRoutes.h"
#include "FilmStudyShelf.h"
#include "JsonLiteral.h"
#include "KelvraAPI.h"
#include "KelvraFilmStudiesAPI.h"
#include "LocalService.h"
#include "RecordDecodingError.h"
#include "SampleOrganisation.h"
#include "ServiceFixture.h"

#include <QtTest>

namespace {

// The token decides what the service shows and allows: this one reads all studies, while
// directorToken reads only its own and is refused when it edits fs-003.
const QString superToken = QStringLiteral("local-token-lin");
const QString directorToken = QStringLiteral("local-token-chen");

// Has all keys, the two optional avatar ones included, so a row that changes one key with withKey
// fails for that key alone. decodeRecord compares the id, createdAt and canEdit with fixed values,
// so changing those here means changing them there.
const QByteArray validRecord
    = R"({"id":"fs-9","creatorId":"m-chen","creatorName":"陈思雨","createdAt":1767225600000,)"
      R"("videoUrl":"https://v.example/1","coreTheme":"钩子","explanation":"先给结果",)"
      R"("version":4,"canEdit":true,"creatorAvatarUrl":"https://a.example/c.png",)"
      R"("creatorAvatarColor":"#9B51E0"})";

// Gives a copy of the record with one key changed. The value is JSON text, not a plain string:
// "null" stores a null, "\"true\"" stores a string, and 1 stores a number.
QByteArray withKey(const QByteArray &record, const QByteArray &key, const QByteArray &value)
{
    QJsonObject object = jsonObjectLiteral(record);
    // An empty value removes the key, which keeps "missing" apart from "null"; the tables need
    // both cases.
    if (value.isEmpty())
        object.remove(QString::fromUtf8(key));
    else
        object.insert(QString::fromUtf8(key), jsonLiteral(value));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString describe(const FilmStudyRecord &record)
{
    return record.id + QLatin1Char('@') + QString::number(record.version);
}

QString describe(const FilmStudyDeletion &deletion)
{
    return deletion.id + QLatin1Char('@') + QString::number(deletion.version);
}

// Shows the count and the first two records only, enough to pin both the size and the start of the
// order. Eleven studies give "n=11 fs-001@1,fs-003@1"; an empty list gives "n=0 " with the space
// left at the end, and the expected text has to include it.
QString describe(const QList<FilmStudyRecord> &records)
{
    QStringList parts;
    for (const FilmStudyRecord &record : records)
        parts << describe(record);
    return QLatin1String("n=") + QString::number(records.size()) + QLatin1Char(' ')
        + parts.mid(0, 2).join(QLatin1Char(','));
}

// The outcome as one text: "ok:" and the result, or "decoding:" and the failing key; API
// errors come out of awaitOutcome.
template<typename T> QCoro::Task<QString> summarised(QCoro::Task<T> task)
{
    // Only decoding errors become text here. Any other exception leaves through the task, so that
    // awaitOutcome can tell API errors and cancellation apart.
    try {
        const T value = co_await std::move(task);
        // The describe overload is chosen by T. An overload for a new result type has to be
        // declared above this template, because argument-dependent lookup does not search this
        // unnamed namespace for types declared outside it.
        co_return QLatin1String("ok:") + describe(value);
    } catch (const RecordDecodingError &error) {
        co_return QLatin1String("decoding:") + error.key();
    }
}

// The tables expect exactly one of these forms. A decoding failure arrives here as a value, since
// summarised has already turned it into "decoding:" text, so "error:" marks the failures that
// summarised let through.
QString outcomeText(const AwaitOutcome<QString> &outcome)
{
    if (outcome.value)
        return *outcome.value;
    if (outcome.error)
        return QLatin1String("error:") + outcome.errorText();
    return outcome.cancelled ? QStringLiteral("cancelled") : QStringLiteral("other");
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared, and feeds each one the
// rows of the slot with the same name plus "_data". init and cleanup are reserved names, run
// before and after every row and not only once per function.
class TestFilmStudyOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void decodeRecord_data();
    void decodeRecord();
    void decodeDeletion_data();
    void decodeDeletion();

    void operations_data();
    void operations();
    void timeouts_data();
    void timeouts();
    void deleteRequestCarriesVersion();
    void idsAreOnePathSegment();
    void writesAreSeenByTheNextRead();

    void filter_data();
    void filter();

private:
    QCoro::Task<QString> run(QString operation, QString token, QString id, qint64 version,
                             QJsonObject body);

    // Members are destroyed in reverse order, so the client declared second goes before the
    // service it talks to, the same order that cleanup follows.
    std::unique_ptr<LocalService> m_service;
    std::unique_ptr<KelvraAPI> m_api;
};

void TestFilmStudyOperations::init()
{
    // Has to come first, because the base URL is read from the running service. If the start
    // fails, QVERIFY returns before a client is made and Qt Test skips the test body.
    QVERIFY(startLocalService(m_service));
    m_api = std::make_unique<KelvraAPI>(m_service->baseURL());
}

void TestFilmStudyOperations::cleanup()
{
    // The client is dropped while the service still runs, so it never outlives the server its URL
    // points to.
    m_api.reset();
    stopLocalService(m_service);
}

void TestFilmStudyOperations::decodeRecord_data()
{
    QTest::addColumn<QByteArray>("json");
    // A marker is needed for success because the empty string is itself an expected key, used by
    // the row whose JSON is not an object.
    QTest::addColumn<QString>("failingKey"); // "-" = decodes

    QTest::newRow("all keys") << validRecord << "-";
    // The two ways for an optional key to be absent, removed and null, are both accepted and both
    // leave the field unset.
    QTest::newRow("avatar url missing, colour null")
        << withKey(withKey(validRecord, "creatorAvatarUrl", ""), "creatorAvatarColor", "null")
        << "-";
    QTest::newRow("unknown keys ignored") << withKey(validRecord, "extra", "[1,2]") << "-";
    QTest::newRow("version 3.0 is integral") << withKey(validRecord, "version", "3.0") << "-";
    // Types are strict: neither the number 1 nor the string "true" passes for a boolean, although
    // a truthiness test would accept both.
    QTest::newRow("canEdit 1") << withKey(validRecord, "canEdit", "1") << "canEdit";
    QTest::newRow("canEdit \"true\"") << withKey(validRecord, "canEdit", "\"true\"") << "canEdit";
    QTest::newRow("createdAt digits in a string")
        << withKey(validRecord, "createdAt", "\"1767225600000\"") << "createdAt";
    QTest::newRow("version fractional") << withKey(validRecord, "version", "1.5") << "version";
    QTest::newRow("id null") << withKey(validRecord, "id", "null") << "id";
    QTest::newRow("id missing") << withKey(validRecord, "id", "") << "id";
    QTest::newRow("id a number") << withKey(validRecord, "id", "9") << "id";
    QTest::newRow("explanation missing")
        << withKey(validRecord, "explanation", "") << "explanation";
    // Optional does not mean unchecked: a missing or null colour is fine, but a value of the wrong
    // type still fails the whole record.
    QTest::newRow("avatar colour a number")
        << withKey(validRecord, "creatorAvatarColor", "5") << "creatorAvatarColor";
    // With no object there is no key to blame, so the error is expected to carry an empty key.
    QTest::newRow("an array") << QByteArray("[]") << "";
}

void TestFilmStudyOperations::decodeRecord()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, failingKey);

    // decode reports failure twice, by an empty result and by filling this. Both are checked in
    // both branches, so a success that also leaves an error behind is caught.
    std::optional<RecordDecodingError> why;
    const auto record = FilmStudyRecord::decode(jsonLiteral(json), &why);
    if (failingKey == "-") {
        QVERIFY(record);
        QVERIFY(!why);
        QCOMPARE(record->id, QStringLiteral("fs-9"));
        // The value does not fit in 32 bits, so a decoder that went through int would fail here.
        QCOMPARE(record->createdAt, Q_INT64_C(1767225600000));
        QVERIFY(record->canEdit);
        const QJsonObject object = jsonObjectLiteral(json);
        // The expected values from here on come from the row's own JSON, because the rows change
        // these keys: the version is 4 in the plain record and 3 in the row with 3.0.
        QCOMPARE(record->version, object.value("version").toInteger());
        // isString is false for a missing key and for null alike, which is exactly when the
        // optional field must be empty.
        QCOMPARE(record->creatorAvatarUrl.has_value(), object.value("creatorAvatarUrl").isString());
        QCOMPARE(record->creatorAvatarColor.has_value(),
                 object.value("creatorAvatarColor").isString());
    } else {
        QVERIFY(!record);
        QVERIFY(why);
        QCOMPARE(why->key(), failingKey);
    }
}

void TestFilmStudyOperations::decodeDeletion_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected"); // "id@version", or the failing key after "!"

    QTest::newRow("id and version, ok beside")
        << QByteArray(R"({"ok":true,"id":"a","version":3})") << "a@3";
    // The decoder takes no interest in "ok": it names id here, and the rows below have no "ok" yet
    // fail on version. Whether "ok" is acceptable is covered by the delete rows in
    // operations_data.
    QTest::newRow("ok alone") << QByteArray(R"({"ok":true})") << "!id";
    QTest::newRow("version a string") << QByteArray(R"({"id":"a","version":"3"})") << "!version";
    QTest::newRow("version null") << QByteArray(R"({"id":"a","version":null})") << "!version";
}

void TestFilmStudyOperations::decodeDeletion()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);

    std::optional<RecordDecodingError> why;
    const auto deletion = FilmStudyDeletion::decode(jsonLiteral(json), &why);
    if (expected.startsWith('!')) {
        QVERIFY(!deletion);
        // Cuts off the marker, so "!version" is compared as "version".
        QCOMPARE(why->key(), expected.mid(1));
    } else {
        QVERIFY(deletion);
        QCOMPARE(describe(*deletion), expected);
    }
}

namespace {

// The typed request of a body the tables write as JSON.
FilmStudyRequest studyRequest(const QJsonObject &body)
{
    // A key missing from the body becomes an empty string in the request, not an absent field.
    FilmStudyRequest request {.requestId = body.value("requestId").toString(),
                              .videoUrl = body.value("videoUrl").toString(),
                              .coreTheme = body.value("coreTheme").toString(),
                              .explanation = body.value("explanation").toString()};
    // Tests for the key and not for its value, so version 0 in the stale edit row is still sent.
    // Without the key the request keeps its version unset, and a create body then goes out with no
    // "version" at all, which operations checks.
    if (body.contains("version"))
        request.version = body.value("version").toInteger();
    return request;
}

} // namespace

// Turns a table row into one API call. The parameters are taken by value because a coroutine can
// be suspended after its caller's temporaries are gone; copies live in the coroutine frame until
// it ends. Which arguments count depends on the operation: create and edit take their version from
// the body and ignore the version argument, while delete and restore use the argument and ignore
// the body.
QCoro::Task<QString> TestFilmStudyOperations::run(QString operation, QString token, QString id,
                                                  qint64 version, QJsonObject body)
{
    if (operation == QLatin1String("fetch"))
        co_return co_await summarised(KelvraFilmStudiesAPI::fetchFilmStudies(*m_api, token));
    // Create and edit share one API function; an absent id makes it a create, sent as POST to the
    // collection, and a present one an edit, sent as PATCH to the study.
    if (operation == QLatin1String("create"))
        co_return co_await summarised(
            KelvraFilmStudiesAPI::saveFilmStudy(*m_api, token, std::nullopt, studyRequest(body)));
    if (operation == QLatin1String("edit"))
        co_return co_await summarised(
            KelvraFilmStudiesAPI::saveFilmStudy(*m_api, token, id, studyRequest(body)));
    if (operation == QLatin1String("delete")) {
        // The call takes a whole record, but only the id and version are filled in, as these are
        // what the path and the body of the request are made from.
        FilmStudyRecord record;
        record.id = id;
        record.version = version;
        co_return co_await summarised(KelvraFilmStudiesAPI::deleteFilmStudy(*m_api, token, record));
    }
    // Reached for every other name, so a misspelt operation in a table would run as a restore.
    co_return co_await summarised(
        KelvraFilmStudiesAPI::restoreFilmStudy(*m_api, token, id, version));
}

void TestFilmStudyOperations::operations_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("id");
    QTest::addColumn<qint64>("version");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("answer"); // empty: the local service answers
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const QByteArray newBody
        = R"({"requestId":"r-1","videoUrl":"https://v.example/n","coreTheme":"新主题","explanation":"说明"})";
    const QByteArray editBody
        = R"({"requestId":"r-2","videoUrl":"https://v.example/e","coreTheme":"改过的主题","explanation":"","version":1})";
    const QByteArray noBody;
    const QByteArray real;

    // operations removes fs-002 before each row, so 11 of the 12 sample studies are left and
    // fs-003 follows fs-001 directly.
    QTest::newRow("fetch: full list")
        << "fetch" << superToken << "" << qint64(0) << noBody << real << "GET"
        << "/app/film-studies"
        << "ok:n=11 fs-001@1,fs-003@1";
    QTest::newRow("fetch: empty items") << "fetch" << superToken << "" << qint64(0) << noBody
                                        << QByteArray(R"({"items":[]})") << "GET"
                                        << "/app/film-studies"
                                        << "ok:n=0 ";
    // An object without "items" is an incomplete answer, not an empty list; only a real empty
    // array, as in the row above, counts as no studies.
    QTest::newRow("fetch: empty object")
        << "fetch" << superToken << "" << qint64(0) << noBody << QByteArray("{}") << "GET"
        << "/app/film-studies"
        << "error:拉片响应不完整，请重试";
    QTest::newRow("fetch: items null") << "fetch" << superToken << "" << qint64(0) << noBody
                                       << QByteArray(R"({"items":null})") << "GET"
                                       << "/app/film-studies"
                                       << "error:拉片响应不完整，请重试";
    QTest::newRow("fetch: items a string") << "fetch" << superToken << "" << qint64(0) << noBody
                                           << QByteArray(R"({"items":"x"})") << "GET"
                                           << "/app/film-studies"
                                           << "error:拉片响应不完整，请重试";
    QTest::newRow("fetch: an element not an object")
        << "fetch" << superToken << "" << qint64(0) << noBody
        << QByteArray(R"({"items":[)" + validRecord + R"(,5]})") << "GET"
        << "/app/film-studies"
        << "error:拉片响应不完整，请重试";
    // One bad element fails the whole list instead of being dropped. The key gets the zero-based
    // position in front, so the second element is items[1].
    QTest::newRow("fetch: one element canEdit 1 fails all")
        << "fetch" << superToken << "" << qint64(0) << noBody
        << QByteArray(R"({"items":[)" + validRecord + "," + withKey(validRecord, "canEdit", "1")
                      + "]}")
        << "GET"
        << "/app/film-studies"
        << "decoding:items[1].canEdit";
    QTest::newRow("fetch: server error") << "fetch" << superToken << "" << qint64(0) << noBody
                                         << QByteArray(R"({"message":"拉片服务维护中"})") << "GET"
                                         << "/app/film-studies"
                                         << "error:拉片服务维护中";

    // The twelve sample studies make the new one number 13, and a new study starts at version 1.
    QTest::newRow("create") << "create" << directorToken << "" << qint64(0) << newBody << real
                            << "POST"
                            << "/app/film-studies"
                            << "ok:fs-013@1";
    // The record has to be the top level of the answer. Wrapped in "item" it has none of the
    // expected keys, and id is the one reported.
    QTest::newRow("create: answer under a key")
        << "create" << directorToken << "" << qint64(0) << newBody
        << QByteArray(R"({"item":)" + validRecord + "}") << "POST"
        << "/app/film-studies"
        << "decoding:id";
    QTest::newRow("create: answer without canEdit")
        << "create" << directorToken << "" << qint64(0) << newBody
        << withKey(validRecord, "canEdit", "") << "POST"
        << "/app/film-studies"
        << "decoding:canEdit";
    QTest::newRow("create: refused")
        << "create" << directorToken << "" << qint64(0)
        << QByteArray(R"({"requestId":"r-4","videoUrl":" ","coreTheme":"x","explanation":""})")
        << real << "POST"
        << "/app/film-studies"
        << "error:请填写视频链接";

    // The version sent in the body is the one the caller last saw. It matches the stored 1, so the
    // edit goes through and raises it to 2.
    QTest::newRow("edit") << "edit" << superToken << "fs-001" << qint64(0) << editBody << real
                          << "PATCH"
                          << "/app/film-studies/fs-001"
                          << "ok:fs-001@2";
    QTest::newRow("edit: stale version")
        << "edit" << superToken << "fs-001" << qint64(0)
        << QByteArray(
               R"({"requestId":"r-3","videoUrl":"https://v.example/e","coreTheme":"x","explanation":"","version":0})")
        << real << "PATCH"
        << "/app/film-studies/fs-001"
        << "error:" + FilmStudyRoutes::conflictMessage();
    QTest::newRow("edit: another member's study")
        << "edit" << directorToken << "fs-003" << qint64(0) << editBody << real << "PATCH"
        << "/app/film-studies/fs-003"
        << "error:只能修改自己写的拉片";

    QTest::newRow("delete") << "delete" << superToken << "fs-001" << qint64(1) << noBody << real
                            << "DELETE"
                            << "/app/film-studies/fs-001"
                            << "ok:fs-001@2";
    // The stored version is 1. A version ahead of it is refused just like one behind it, so the
    // check is for equality.
    QTest::newRow("delete: stale version")
        << "delete" << superToken << "fs-001" << qint64(7) << noBody << real << "DELETE"
        << "/app/film-studies/fs-001"
        << "error:" + FilmStudyRoutes::conflictMessage();
    // Unlike the record's canEdit, "ok" may be the number 1. The version 5 shows that the result
    // comes from the answer and is not worked out as the sent version plus one.
    QTest::newRow("delete: ok 1 counts")
        << "delete" << superToken << "fs-001" << qint64(1) << noBody
        << QByteArray(R"({"ok":1,"id":"fs-001","version":5})") << "DELETE"
        << "/app/film-studies/fs-001"
        << "ok:fs-001@5";
    // The id and version here would decode, so the refusal comes from "ok" alone. The next two
    // rows show the same for a missing "ok" and for the string "true".
    QTest::newRow("delete: ok false")
        << "delete" << superToken << "fs-001" << qint64(1) << noBody
        << QByteArray(R"({"ok":false,"id":"fs-001","version":2})") << "DELETE"
        << "/app/film-studies/fs-001"
        << "error:删除未完成，请刷新后重试";
    QTest::newRow("delete: no ok") << "delete" << superToken << "fs-001" << qint64(1) << noBody
                                   << QByteArray(R"({"id":"fs-001","version":2})") << "DELETE"
                                   << "/app/film-studies/fs-001"
                                   << "error:删除未完成，请刷新后重试";
    QTest::newRow("delete: ok a string")
        << "delete" << superToken << "fs-001" << qint64(1) << noBody
        << QByteArray(R"({"ok":"true","id":"fs-001","version":2})") << "DELETE"
        << "/app/film-studies/fs-001"
        << "error:删除未完成，请刷新后重试";
    // "ok" passes, so the failure moves on to decoding and names the first key that is missing.
    QTest::newRow("delete: ok alone") << "delete" << superToken << "fs-001" << qint64(1) << noBody
                                      << QByteArray(R"({"ok":true})") << "DELETE"
                                      << "/app/film-studies/fs-001"
                                      << "decoding:id";

    // fs-002 is deleted before these rows run, which raises its version to 2.
    QTest::newRow("restore") << "restore" << superToken << "fs-002" << qint64(2)
                             << QByteArray(R"({"version":2})") << real << "POST"
                             << "/app/film-studies/fs-002/restore"
                             << "ok:fs-002@3";
    // Deleting raised the version to 2, so the 1 from before the deletion is stale and the restore
    // is refused.
    QTest::newRow("restore: stale version") << "restore" << superToken << "fs-002" << qint64(1)
                                            << QByteArray(R"({"version":1})") << real << "POST"
                                            << "/app/film-studies/fs-002/restore"
                                            << "error:" + FilmStudyRoutes::conflictMessage();
    // A restore must answer with a full record. Many keys are missing here; id is present, so
    // creatorId is the one named.
    QTest::newRow("restore: partial answer")
        << "restore" << superToken << "fs-002" << qint64(2) << QByteArray(R"({"version":2})")
        << QByteArray(R"({"id":"fs-002","version":3})") << "POST"
        << "/app/film-studies/fs-002/restore"
        << "decoding:creatorId";
}

void TestFilmStudyOperations::operations()
{
    QFETCH(QString, operation);
    QFETCH(QString, token);
    QFETCH(QString, id);
    QFETCH(qint64, version);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, answer);
    QFETCH(QString, method);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    // Makes fs-002 a deleted study for the restore rows, and shortens the list that the fetch rows
    // see.
    m_service->state().filmStudies().remove("fs-002");
    // An answer holding a "message" key is served as a 503 failure, any other non-empty one as a
    // 200, and an empty one leaves the service to reply itself. The canned reply has to be in
    // place before run sends the request.
    if (answer.contains("\"message\""))
        m_service->addFault({.path = path, .status = 503, .body = answer});
    else if (!answer.isEmpty())
        answerWith(*m_service, path, 200, answer);

    const QJsonObject bodyObject = body.isEmpty() ? QJsonObject() : jsonObjectLiteral(body);
    const auto outcome = awaitOutcome(run(operation, token, id, version, bodyObject));
    QVERIFY(outcome.finished);
    QCOMPARE(outcomeText(outcome), expected);

    const QList<RecordedRequest> requests = m_service->requests();
    // Exactly one request per call, failed ones included, so a silent retry or an extra read after
    // a write would show up here.
    QCOMPARE(requests.size(), 1);
    const RecordedRequest &request = requests.first();
    QCOMPARE(QString::fromLatin1(request.method), method);
    QCOMPARE(request.path, path);
    QCOMPARE(request.query, QString());
    QCOMPARE(request.headers.value("authorization"), "Bearer " + token.toUtf8());
    // A read carries neither a body nor a content type; the other operations must send both.
    if (operation == "fetch") {
        QVERIFY(request.body.isEmpty());
        QVERIFY(!request.headers.contains("content-type"));
    } else {
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        const QJsonObject sent = QJsonDocument::fromJson(request.body).object();
        // These two send only the version the caller knows. The row's body column cannot be used
        // for the comparison, because it is empty for delete.
        if (operation == "delete" || operation == "restore")
            QCOMPARE(sent, QJsonObject({{"version", version}}));
        else
            QCOMPARE(sent, bodyObject); // the caller's body, unchanged
    }
}

void TestFilmStudyOperations::timeouts_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // Time-outs are scaled by 1/100: 20 s -> 200 ms, 15 s -> 150 ms, 45 s -> 450 ms; each answer
    // is held back 300 ms.
    QTest::newRow("fetch, 20 s") << "fetch"
                                 << "/app/film-studies"
                                 << "error:读取超时，请稍后重试";
    // A write that times out has a different message from a read: the service may have carried it
    // out even though no answer came, so the user is told to refresh and check rather than simply
    // to try again.
    QTest::newRow("create, 15 s") << "create"
                                  << "/app/film-studies"
                                  << "error:请求超时，操作结果尚未确认，请刷新核对";
    // The one row that succeeds: 450 ms outlasts the 300 ms delay, while the 150 ms given to
    // create does not, although both go through saveFilmStudy. It also shows that the delay itself
    // does no harm to the answer.
    QTest::newRow("edit, 45 s") << "edit"
                                << "/app/film-studies/fs-001"
                                << "ok:fs-001@2";
    QTest::newRow("delete, 15 s") << "delete"
                                  << "/app/film-studies/fs-001"
                                  << "error:请求超时，操作结果尚未确认，请刷新核对";
    QTest::newRow("restore, 15 s") << "restore"
                                   << "/app/film-studies/fs-002/restore"
                                   << "error:请求超时，操作结果尚未确认，请刷新核对";
}

void TestFilmStudyOperations::timeouts()
{
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    m_service->state().filmStudies().remove("fs-002");
    KelvraAPI::setTimeoutScale(0.01);
    // The delay is tied to the row's path, so a wrong path in the table would leave the answer
    // undelayed and the expected time-out would not happen.
    m_service->addFault({.path = path, .kind = LocalFault::Kind::Delay, .delayMs = 300});
    const QJsonObject body {{"requestId", "r-t"},
                            {"videoUrl", "https://v.example/t"},
                            {"coreTheme", "主题"},
                            {"explanation", ""},
                            {"version", 1}};
    // Restore needs the study deleted above and its raised version 2; the other operations work on
    // fs-001, still at version 1.
    const auto outcome
        = awaitOutcome(run(operation, superToken, operation == "restore" ? "fs-002" : "fs-001",
                           operation == "restore" ? 2 : 1, body));
    QVERIFY(outcome.finished);
    QCOMPARE(outcomeText(outcome), expected);
}

void TestFilmStudyOperations::deleteRequestCarriesVersion()
{
    // Only builds the request and sends nothing, so the path, time-out and body can be checked
    // exactly as the client sets them up.
    const KelvraRequest request
        = KelvraFilmStudiesAPI::filmStudyDeletionRequest("tok", "fs 1/中", 42);
    QCOMPARE(request.method, QByteArray("DELETE"));
    // The id is percent-encoded as UTF-8: the space becomes %20, the slash %2F and the Chinese
    // character its three bytes E4 B8 AD. An unencoded slash would split the id into two path
    // segments. The path is relative here, while the service records it with a leading slash.
    QCOMPARE(request.path, QStringLiteral("app/film-studies/fs%201%2F%E4%B8%AD"));
    QCOMPARE(request.timeoutSeconds, 15);
    QCOMPARE(request.token, std::optional<QString>(QStringLiteral("tok")));
    QCOMPARE(request.jsonBody, std::optional<QByteArray>(R"({"version":42})"));
}

void TestFilmStudyOperations::idsAreOnePathSegment()
{
    // Encoding cannot help with these three. An empty id would leave the path of the whole
    // collection, and the dots are unreserved characters that URL handling may resolve as "this"
    // or "parent" directory.
    for (const QString &bad : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        FilmStudyRecord record;
        record.id = bad;
        const auto deletion
            = awaitOutcome(KelvraFilmStudiesAPI::deleteFilmStudy(*m_api, superToken, record));
        QVERIFY(deletion.error);
        // An empty string is still an id, unlike std::nullopt, so this must end as a failed edit
        // and not turn into a create.
        const auto edit = awaitOutcome(
            KelvraFilmStudiesAPI::saveFilmStudy(*m_api, superToken, bad, FilmStudyRequest()));
        QVERIFY(edit.error);
        const auto restore
            = awaitOutcome(KelvraFilmStudiesAPI::restoreFilmStudy(*m_api, superToken, bad, 1));
        QVERIFY(restore.error);
    }
    // The errors have to arise in the client before anything is sent. This check comes before the
    // next call, which does reach the service.
    QVERIFY(m_service->requests().isEmpty());

    // Here the dots are only part of a longer id. The encoded slash keeps it one segment, so the
    // service looks for a study named "../fs-001" and finds none, instead of reaching fs-001.
    const auto outcome = awaitOutcome(KelvraFilmStudiesAPI::saveFilmStudy(
        *m_api, superToken, QStringLiteral("../fs-001"), {.version = 1}));
    QCOMPARE(outcome.errorText(), QStringLiteral("拉片不存在或已删除"));
    QCOMPARE(m_service->requests().first().path, QStringLiteral("/app/film-studies/..%2Ffs-001"));
}

// Follows one study through create, resend, edit, delete and restore, each step using the version
// returned by an earlier one: 1 after the create, 2 after the edit, 3 after the delete and 4 after
// the restore. The steps depend on each other, so their order cannot be changed.
void TestFilmStudyOperations::writesAreSeenByTheNextRead()
{
    const auto created
        = awaitOutcome(KelvraFilmStudiesAPI::saveFilmStudy(*m_api, directorToken, std::nullopt,
                                                           {.requestId = "r-9",
                                                            .videoUrl = " https://v.example/new ",
                                                            .coreTheme = "新写的拉片",
                                                            .explanation = "分析"}));
    QVERIFY2(created.value, qPrintable(created.errorText()));
    QCOMPARE(created.value->creatorId, SampleOrganisation::directorId);
    QCOMPARE(created.value->creatorName, QStringLiteral("陈思雨"));
    // The link was sent with a space at each end and comes back trimmed.
    QCOMPARE(created.value->videoUrl, QStringLiteral("https://v.example/new"));
    QVERIFY(created.value->canEdit);

    // The same request id sent again gives the same record, not a second one.
    const auto resent = awaitOutcome(KelvraFilmStudiesAPI::saveFilmStudy(
        *m_api, directorToken, std::nullopt,
        {.requestId = "r-9", .videoUrl = "x", .coreTheme = "x", .explanation = ""}));
    // The resent fields differ on purpose. The list read below must still start with the record as
    // first created, which shows that the resend did not overwrite it either.
    QCOMPARE(resent.value->id, created.value->id);

    // A member reads only their own film studies, each editable; a super admin reads them all.
    const auto listed = awaitOutcome(KelvraFilmStudiesAPI::fetchFilmStudies(*m_api, directorToken));
    // Three sample studies of their own plus the new one; the resend would have made it five had
    // it been stored.
    QCOMPARE(listed.value->size(), 4);
    QCOMPARE(listed.value->first(), *created.value); // newest first
    for (const FilmStudyRecord &record : *listed.value) {
        QCOMPARE(record.creatorId, SampleOrganisation::directorId);
        QVERIFY(record.canEdit);
    }
    const auto everyone = awaitOutcome(KelvraFilmStudiesAPI::fetchFilmStudies(*m_api, superToken));
    // The twelve samples and the new study; nothing is deleted beforehand in this test.
    QCOMPARE(everyone.value->size(), 13);

    // A new request id is used, since "r-9" already stands for the create.
    const auto edited
        = awaitOutcome(KelvraFilmStudiesAPI::saveFilmStudy(*m_api, directorToken, created.value->id,
                                                           {.requestId = "r-10",
                                                            .videoUrl = created.value->videoUrl,
                                                            .coreTheme = created.value->coreTheme,
                                                            .explanation = "改过",
                                                            .version = 1}));
    QCOMPARE(edited.value->explanation, QStringLiteral("改过"));
    QCOMPARE(edited.value->version, Q_INT64_C(2));

    const auto deleted
        = awaitOutcome(KelvraFilmStudiesAPI::deleteFilmStudy(*m_api, directorToken, *edited.value));
    QVERIFY2(deleted.value, qPrintable(deleted.errorText()));
    QCOMPARE(deleted.value->version, Q_INT64_C(3));
    QCOMPARE(
        awaitOutcome(KelvraFilmStudiesAPI::fetchFilmStudies(*m_api, directorToken)).value->size(),
        3);

    // A second delete of the same record finds nothing.
    const auto again
        = awaitOutcome(KelvraFilmStudiesAPI::deleteFilmStudy(*m_api, directorToken, *edited.value));
    QCOMPARE(again.errorText(), QStringLiteral("拉片不存在或已删除"));

    // Uses the version returned by the delete; the 2 from the edit would be out of date by now.
    const auto restored = awaitOutcome(KelvraFilmStudiesAPI::restoreFilmStudy(
        *m_api, directorToken, deleted.value->id, deleted.value->version));
    QVERIFY2(restored.value, qPrintable(restored.errorText()));
    QCOMPARE(restored.value->version, Q_INT64_C(4));
    QCOMPARE(restored.value->explanation, QStringLiteral("改过"));
    // The restored study is back at the head of the list with its edited text, so neither deleting
    // nor restoring costs it its place.
    QCOMPARE(
        awaitOutcome(KelvraFilmStudiesAPI::fetchFilmStudies(*m_api, directorToken)).value->first(),
        *restored.value);
}

void TestFilmStudyOperations::filter_data()
{
    QTest::addColumn<QString>("ownId");
    QTest::addColumn<bool>("seesEveryone");
    QTest::addColumn<QString>("creatorId");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");

    // In the same order as the rows in filter, because filtering must keep the order of the input.
    const QStringList all {"a1", "b1", "a2", "c1"};
    // Without the right to see everyone, the chosen creator is ignored: own id m-a with m-b chosen
    // still gives the rows of m-a, not those of m-b and not an empty list.
    QTest::newRow("own rows only, even with a creator chosen") << "m-a" << false << "m-b"
                                                               << "" << QStringList {"a1", "a2"};
    // A query of white space alone counts as no query, and an empty creator as all creators.
    QTest::newRow("everyone, no creator, blank query") << "m-a" << true << ""
                                                       << " \n\t" << all;
    QTest::newRow("everyone, one creator") << "m-a" << true << "m-b"
                                           << "" << QStringList {"b1"};
    // Ids are matched by case, while the query text in the next row is not.
    QTest::newRow("creator ids compare exactly") << "M-A" << false << ""
                                                 << "" << QStringList {};
    QTest::newRow("theme, case-insensitive") << "m-a" << true << ""
                                             << "HOOK" << QStringList {"a1"};
    QTest::newRow("explanation, accents ignored") << "m-a" << true << ""
                                                  << "cafe" << QStringList {"b1"};
    // Accents are dropped from the query as well as from the text, and the outer spaces are
    // trimmed: " Résumé " finds "resume 结构".
    QTest::newRow("accented query finds plain text") << "m-a" << true << ""
                                                     << " Résumé " << QStringList {"a2"};
    QTest::newRow("video link") << "m-a" << true << ""
                                << "douyin" << QStringList {"c1"};
    QTest::newRow("creator name") << "m-a" << true << ""
                                  << "思雨" << QStringList {"a1", "a2"};
    // Both conditions apply together: the row must be the user's own and must also match the
    // query.
    QTest::newRow("own rows and query") << "m-b" << false << ""
                                        << "CAFÉ" << QStringList {"b1"};
    QTest::newRow("no hit") << "m-a" << true << ""
                            << "不存在" << QStringList {};
}

void TestFilmStudyOperations::filter()
{
    QFETCH(QString, ownId);
    QFETCH(bool, seesEveryone);
    QFETCH(QString, creatorId);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);

    // Fills only the fields that the filter table relies on. The search words are placed so that
    // each hits a known field: "hook" is only in a theme, "Café" only in an explanation.
    const auto row = [](const char *id, const char *creatorId, const char *creatorName,
                        const char *theme, const char *explanation, const char *url) {
        FilmStudyRecord record;
        record.id = QString::fromUtf8(id);
        record.creatorId = QString::fromUtf8(creatorId);
        record.creatorName = QString::fromUtf8(creatorName);
        record.coreTheme = QString::fromUtf8(theme);
        record.explanation = QString::fromUtf8(explanation);
        record.videoUrl = QString::fromUtf8(url);
        return record;
    };
    const QList<FilmStudyRecord> rows {
        row("a1", "m-a", "陈思雨", "Three-second hook", "先给结果", "https://v.example/1"),
        row("b1", "m-b", "王浩", "探店", "Café 的色彩", "https://v.example/2"),
        row("a2", "m-a", "陈思雨", "resume 结构", "三幕", "https://v.example/3"),
        row("c1", "m-c", "刘佳", "转场", "动作", "https://v.douyin.com/x"),
    };
    QStringList ids;
    for (const FilmStudyRecord &record :
         filteredFilmStudies(rows, ownId, seesEveryone, creatorId, query))
        ids << record.id;
    // Compares the ids as a list, so a wrong order fails as well as a missing or extra row.
    QCOMPARE(ids, expected);
}

// Runs the tests under a QCoreApplication, which gives the network calls an event loop without
// needing a display. The include after it is required because the Q_OBJECT class is defined in a
// source file, and its generated code must come after the class definition.
QTEST_GUILESS_MAIN(TestFilmStudyOperations)
#include "tst_FilmStudyOperations.moc"
