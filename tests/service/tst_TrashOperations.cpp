/*
 * Runs the client's trash calls against a local HTTP service and checks both what they return and
 * which requests they send. Two tests need no traffic: one reads records from JSON, the other asks
 * a record for its label in two languages. In the others a call goes through KelvraAPI to the
 * service, awaitOutcome waits for its result or error text, and the test then looks at the
 * requests recorded or the state held by the service. The service is started anew before every
 * data row, so faults, canned answers and trashed records do not reach the next one.
 */
#include "AnswerWith.h"
#include "AppLanguage.h"
#include "AppTrashRecord.h"
#include "AwaitServiceOutcome.h"
#include "JsonLiteral.h"
#include "KelvraAPI.h"
#include "KelvraTaskRecord.h"
#include "KelvraTasksAPI.h"
#include "KelvraTrashAPI.h"
#include "LocalService.h"
#include "OrganisationRecords.h"
#include "ServiceFixture.h"
#include "TaskSyncResult.h"

#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Every call is made with this token. The service takes its bearer for 林晓 with id m-lin, which is
// why those values appear as the deleter in trashAndRestoreATask.
const QString linToken = QStringLiteral("local-token-lin");
const QString noCapability = QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试");

// Flattens a record into one line so that a single comparison covers nine fields. The order must
// match the expected texts in reading_data and trashAndRestoreATask. An absent avatar or task
// prints as "-", while an empty text leaves nothing between its bars: a record with only the
// required keys ends in "||||-|-".
QString recordText(const AppTrashRecord &record)
{
    return QStringList {record.id,
                        record.kind,
                        record.title,
                        QString::number(record.deletedAt.toMSecsSinceEpoch()),
                        record.deletedBy,
                        record.project,
                        record.deletedById,
                        record.avatarUrl.value_or("-"),
                        record.task ? record.task->id : QStringLiteral("-")}
        .join('|');
}

// Keeps the order of the records, so a comparison checks the order too. An empty list gives an
// empty text.
QString idsText(const QList<AppTrashRecord> &records)
{
    QStringList ids;
    for (const AppTrashRecord &record : records)
        ids << record.id;
    return ids.join(',');
}

// Runs one operation; the api must outlive the task. Arguments are built outside coroutines:
// GCC 12 miscompiles braced lists of literals inside them.
QCoro::Task<void> runVoid(QCoro::Task<void> task)
{
    // A QCoro::Task can be moved but not copied. An exception from the awaited task passes through
    // here to whoever awaits this one.
    co_await std::move(task);
}

// Drops the list that was read, so that perform can return one task type for reads and writes
// alike. A failure still comes through.
QCoro::Task<void> runTrashRead(QCoro::Task<QList<AppTrashRecord>> task)
{
    co_await std::move(task);
}

QCoro::Task<void> runRecord(QCoro::Task<KelvraTaskRecord> task)
{
    co_await std::move(task);
}

// An ordinary function, not a coroutine: it picks the call by name and returns its task, so the
// list of ids is built outside any coroutine frame. The names must equal those in the data rows of
// the tests. The api is held by reference, hence callers keep it in a local variable until
// awaitOutcome has returned.
QCoro::Task<void> perform(const KelvraAPI &api, const QString &operation)
{
    if (operation == "trash task")
        return runVoid(KelvraTasksAPI::trashTask(api, linToken, "t-05"));
    if (operation == "trash read")
        return runTrashRead(KelvraTrashAPI::fetchTrash(api, linToken));
    if (operation == "delete completed")
        return runVoid(KelvraTrashAPI::deleteCompletedTasks(api, linToken, {"t-13", "t-05"}));
    if (operation == "restore")
        return runRecord(KelvraTasksAPI::restoreTask(api, linToken, "t-16"));
    // Ends the whole run, so a misspelt name in a data row cannot pass for an operation that
    // failed.
    qFatal("unknown operation %s", qPrintable(operation));
}

// Makes a full sync without a starting point and returns the ids it reports as alive. A failed
// sync and an answer without such ids both give an empty list, so finding an id here also shows
// that the sync worked.
QStringList aliveIds(const KelvraAPI &api)
{
    const auto sync = awaitOutcome(api.fetchTasks(linToken, std::nullopt));
    return sync.value && sync.value->aliveIds ? *sync.value->aliveIds : QStringList();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with a namesake ending in _data runs once
// for each row that the namesake adds. The names of such a pair must therefore change together.
class TestTrashOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reading_data();
    void reading();
    void kindLabel_data();
    void kindLabel();

    void probeComesFirst_data();
    void probeComesFirst();
    void failedProbeSendsNothingElse_data();
    void failedProbeSendsNothingElse();

    void trashReadAnswers_data();
    void trashReadAnswers();
    void trashAndRestoreATask();
    void trashAnArchivedTask();
    void trashReadListsEveryKind();
    void deleteCompletedTasks();
    void deleteCompletedSendsEmptyList();
    // Kept last on purpose of order: its test shortens the time-outs through a static setter and
    // does not set them back, so a test declared after it would run with the short ones.
    void writeFailures_data();
    void writeFailures();

private:
    // Filled by init and handed back in cleanup, around each row of each test, including those
    // that send no request.
    std::unique_ptr<LocalService> m_service;
};

// When the service does not start, the failed check here makes Qt Test skip the test function
// instead of running it without a service.
void TestTrashOperations::init()
{
    QVERIFY(startLocalService(m_service));
}

void TestTrashOperations::cleanup()
{
    stopLocalService(m_service);
}

void TestTrashOperations::reading_data()
{
    QTest::addColumn<QByteArray>("json");
    // An empty text means that the JSON must give no record at all.
    QTest::addColumn<QString>("expected"); // id|kind|title|deletedAt|by|project|byId|avatar|task

    // Has no braces, so that a row can use it alone or append further keys before closing the
    // object.
    const QByteArray base
        = R"("id":"tr-1","kind":"task","title":"茶山日出","deletedAt":1700000000000)";
    const auto with = [&base](const char *extra) { return "{" + base + "," + extra + "}"; };

    QTest::newRow("required keys only") << "{" + base + "}"
                                        << "tr-1|task|茶山日出|1700000000000||||-|-";
    QTest::newRow("everything")
        << with(R"("deletedBy":"林晓","project":"茶隐","deletedById":"m-lin",
                   "avatarUrl":"https://a/l.png","task":{"id":"t-02"})")
        << "tr-1|task|茶山日出|1700000000000|林晓|茶隐|m-lin|https://a/l.png|t-02";
    // A required key has to be there with the right type, but its text may be empty.
    QTest::newRow("empty texts accepted")
        << QByteArray(R"({"id":"","kind":"","title":"","deletedAt":1})") << "|||1||||-|-";
    // From here to the row without deletedAt, one required key is missing or has the wrong type,
    // and that refuses the whole record.
    QTest::newRow("no id") << QByteArray(R"({"kind":"task","title":"x","deletedAt":1})") << "";
    QTest::newRow("numeric id") << QByteArray(R"({"id":1,"kind":"task","title":"x","deletedAt":1})")
                                << "";
    QTest::newRow("no kind") << QByteArray(R"({"id":"a","title":"x","deletedAt":1})") << "";
    QTest::newRow("no title") << QByteArray(R"({"id":"a","kind":"task","deletedAt":1})") << "";
    // The time has to be a JSON number; digits in a string are not converted.
    QTest::newRow("deletedAt digits as text")
        << QByteArray(R"({"id":"a","kind":"task","title":"x","deletedAt":"1700000000000"})") << "";
    QTest::newRow("no deletedAt") << QByteArray(R"({"id":"a","kind":"task","title":"x"})") << "";
    // Zero is a time like any other, not a sign that the key is missing. The next row goes one day
    // before 1970, as 86400000 ms are 24 hours.
    QTest::newRow("deletedAt zero")
        << QByteArray(R"({"id":"a","kind":"task","title":"x","deletedAt":0})")
        << "a|task|x|0||||-|-";
    QTest::newRow("deletedAt negative")
        << QByteArray(R"({"id":"a","kind":"task","title":"x","deletedAt":-86400000})")
        << "a|task|x|-86400000||||-|-";
    QTest::newRow("other kinds kept")
        << QByteArray(R"({"id":"a","kind":"memo","title":"x","deletedAt":5})")
        << "a|memo|x|5||||-|-";
    // In the raw literal \n stays a JSON escape and turns into a line break only when parsed.
    // Nothing is left after trimming, so the avatar counts as absent and prints "-" rather than an
    // empty text.
    QTest::newRow("avatar blanks only")
        << with(R"("avatarUrl":"  \n ")") << "tr-1|task|茶山日出|1700000000000||||-|-";
    QTest::newRow("avatar trimmed, not normalised")
        << with(R"("avatarUrl":" http://a/l.png ")")
        << "tr-1|task|茶山日出|1700000000000||||http://a/l.png|-";
    // An optional key of the wrong type is treated as if it were missing; unlike a required one,
    // it does not cost the record.
    QTest::newRow("texts of another kind")
        << with(R"("deletedBy":1,"project":true,"deletedById":null,"avatarUrl":3)")
        << "tr-1|task|茶山日出|1700000000000||||-|-";
    QTest::newRow("task not an object")
        << with(R"("task":"t-02")") << "tr-1|task|茶山日出|1700000000000||||-|-";
    // A task that cannot be read, here for its numeric id, is dropped alone and the record around
    // it stays.
    QTest::newRow("unreadable task")
        << with(R"("task":{"id":2})") << "tr-1|task|茶山日出|1700000000000||||-|-";
    // The task is kept whatever the kind says, so code that meets one must not conclude that the
    // kind is "task".
    QTest::newRow("task on another kind")
        << QByteArray(R"({"id":"c","kind":"customer","title":"x","deletedAt":5,"task":{"id":"t"}})")
        << "c|customer|x|5||||-|t";
}

void TestTrashOperations::reading()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);

    const auto record = AppTrashRecord::fromJson(jsonObjectLiteral(json));
    // A refused record becomes an empty text. That cannot be confused with a record that was read,
    // since recordText always puts eight bars between its nine fields.
    QCOMPARE(record ? recordText(*record) : QString(), expected);
}

void TestTrashOperations::kindLabel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("label");
    // In English the kinds that are also pages' names read as one record of the kind.
    QTest::addColumn<QString>("english");

    QTest::newRow("task") << "task"
                          << "任务"
                          << "Task";
    QTest::newRow("customer") << "customer"
                              << "客户"
                              << "Customer";
    QTest::newRow("receipt") << "receipt"
                             << "收款"
                             << "Payment";
    QTest::newRow("video") << "video"
                           << "发布"
                           << "Publication";
    QTest::newRow("project") << "project"
                             << "项目"
                             << "Project";
    QTest::newRow("staff") << "staff"
                           << "人事"
                           << "Staff";
    // Kinds are matched whole and by exact case. Anything else, the empty kind included, gets the
    // general label instead of an error.
    QTest::newRow("other letter case") << "Task"
                                       << "记录"
                                       << "Record";
    QTest::newRow("trailing letter") << "tasks"
                                     << "记录"
                                     << "Record";
    QTest::newRow("empty") << ""
                           << "记录"
                           << "Record";
}

void TestTrashOperations::kindLabel()
{
    QFETCH(QString, kind);
    QFETCH(QString, label);

    QFETCH(QString, english);

    AppTrashRecord record;
    record.kind = kind;
    // Checked before the language is switched, so it relies on Simplified Chinese being in force
    // when each row begins.
    QCOMPARE(record.kindLabel(), label);
    QStandardPaths::setTestModeEnabled(true);
    QSettings settings;
    storeAppLanguage(settings, AppLanguage::English);
    // A failed QCOMPARE returns from the function at once, so the language is put back by a guard.
    // Otherwise one failure in English would make the Chinese check of the next rows fail too. The
    // guard is declared after the settings and so runs while they still exist.
    const auto restore
        = qScopeGuard([&] { storeAppLanguage(settings, AppLanguage::SimplifiedChinese); });
    QCOMPARE(record.kindLabel(), english);
}

// Each row lists the exact requests in order. The guarded operations ask /app/me first and go on
// only after its answer.
void TestTrashOperations::probeComesFirst_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("requests");

    QTest::newRow("trash task") << "trash task"
                                << QStringList {"GET /app/me", "DELETE /app/tasks/t-05/trash"};
    QTest::newRow("trash read") << "trash read" << QStringList {"GET /app/me", "GET /app/trash"};
    QTest::newRow("delete completed")
        << "delete completed" << QStringList {"GET /app/me", "POST /app/tasks/delete-completed"};
    // Restoring sends its own request straight away, which is also why failedProbeSendsNothingElse
    // has no rows for it.
    QTest::newRow("restore is not guarded")
        << "restore" << QStringList {"POST /app/tasks/t-16/restore"};
}

void TestTrashOperations::probeComesFirst()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, requests);

    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(perform(api, operation));
    QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
    QStringList sent;
    for (const RecordedRequest &request : m_service->requests()) {
        sent << QString::fromLatin1(request.method) + " " + request.path;
        // Checked for every request, so the probe has to carry the token as well as the operation
        // itself.
        QCOMPARE(request.headers.value("authorization"), "Bearer " + linToken.toUtf8());
    }
    // Compares the whole list, so an extra, missing or swapped request fails.
    QCOMPARE(sent, requests);
}

void TestTrashOperations::failedProbeSendsNothingElse_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("probe"); // "no capability", "refused", "dropped"
    QTest::addColumn<QString>("text");

    for (const char *operation : {"trash task", "trash read", "delete completed"}) {
        QTest::addRow("%s: no capability", operation)
            << operation << "no capability" << noCapability;
        // One entry that is not a string spoils the whole list: "trash-v1" is present in the
        // answer, yet the outcome is the same as without the capability.
        QTest::addRow("%s: capabilities not strings", operation)
            << operation << "mixed capabilities" << noCapability;
        // A refusal shows the message sent by the service, while a dropped connection has a text
        // of the client's own. As only the probe was lost, that text simply asks to try again,
        // unlike the one for a lost write in writeFailures_data.
        QTest::addRow("%s: probe refused", operation) << operation << "refused"
                                                      << "服务维护中";
        QTest::addRow("%s: probe dropped", operation) << operation << "dropped"
                                                      << "连接中断，请检查网络后重试";
    }
}

void TestTrashOperations::failedProbeSendsNothingElse()
{
    QFETCH(QString, operation);
    QFETCH(QString, probe);
    QFETCH(QString, text);

    if (probe == "no capability") {
        m_service->state().setTrashCapability(false);
    } else if (probe == "mixed capabilities") {
        answerWith(*m_service, "/app/me", 200, R"({"capabilities":["trash-v1",1]})");
    } else {
        m_service->addFault(
            {.path = "/app/me",
             .kind = probe == "refused" ? LocalFault::Kind::Status : LocalFault::Kind::Drop,
             .status = 503,
             .message = QStringLiteral("服务维护中")});
    }
    // Taken before the operation so that the comparison at the end covers the task's every field.
    const QJsonObject before = m_service->state().task("t-05");
    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(perform(api, operation));
    QVERIFY(outcome.finished);
    QVERIFY(!outcome.succeeded);
    QCOMPARE(outcome.errorText(), text);
    for (const RecordedRequest &request : m_service->requests())
        QCOMPARE(request.path, QStringLiteral("/app/me"));
    QCOMPARE(m_service->state().task("t-05"), before);
    // Together with the unchanged task this shows on the service's side, too, that nothing was
    // moved.
    QCOMPARE(m_service->state().taskTrash().entries().size(), 0);
}

void TestTrashOperations::trashReadAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("ids");

    // The item deleted at 2 stays ahead of the one deleted at 3: the client keeps the order it
    // receives and does not sort.
    QTest::newRow("in the server's order")
        << QByteArray(R"({"items":[{"id":"b","kind":"task","title":"二","deletedAt":2},
                                  {"id":"a","kind":"video","title":"一","deletedAt":3}]})")
        << "b,a";
    QTest::newRow("unreadable item skipped")
        << QByteArray(R"({"items":[{"id":"b","kind":"task","title":"二","deletedAt":"2"},
                                  {"id":"a","kind":"video","title":"一","deletedAt":3}]})")
        << "a";
    // Harsher than the row before: an object that cannot be read costs only itself, but an item
    // that is no object at all costs the whole list, the readable "a" included.
    QTest::newRow("an item that is a string empties the list")
        << QByteArray(R"({"items":[{"id":"a","kind":"task","title":"一","deletedAt":3},"b"]})")
        << "";
    // A missing or wrongly typed list reads as an empty trash, not as a failure.
    QTest::newRow("items missing") << QByteArray("{}") << "";
    QTest::newRow("items as object")
        << QByteArray(R"({"items":{"id":"a","kind":"task","title":"一","deletedAt":3}})") << "";
}

void TestTrashOperations::trashReadAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, ids);

    // Only the trash path gets a canned answer. The probe of /app/me is still answered by the
    // service itself and lets the read through.
    answerWith(*m_service, "/app/trash", 200, answer);
    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(KelvraTrashAPI::fetchTrash(api, linToken));
    // Keeps a failed read apart from an empty list, as several rows expect no ids.
    QVERIFY2(outcome.value, qPrintable(outcome.errorText()));
    QCOMPARE(idsText(*outcome.value), ids);
}

void TestTrashOperations::trashAndRestoreATask()
{
    ServiceState &state = m_service->state();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1767225600000, Qt::UTC);
    // Stops the deletion time from depending on the real clock: the service stamps the record with
    // exactly this moment, the start of 2026 in UTC, and the text below expects it to the
    // millisecond.
    state.clock().set(now);
    const KelvraAPI api(m_service->baseURL());
    // Gives the later check its meaning: the id has to be there before its absence can show that
    // trashing removed it.
    QVERIFY(aliveIds(api).contains("t-02"));

    const auto trashed = awaitOutcome(KelvraTasksAPI::trashTask(api, linToken, "t-02"));
    QVERIFY2(trashed.succeeded, qPrintable(trashed.errorText()));
    const auto trash = awaitOutcome(KelvraTrashAPI::fetchTrash(api, linToken));
    QVERIFY2(trash.value, qPrintable(trash.errorText()));
    QCOMPARE(trash.value->size(), 1);
    QCOMPARE(
        recordText(trash.value->first()),
        QStringLiteral("t-02|task|茶山日出延时拍摄|1767225600000|林晓|茶隐·品牌号|m-lin|-|t-02"));
    QCOMPARE(trash.value->first().kindLabel(), QStringLiteral("任务"));
    QVERIFY(!aliveIds(api).contains("t-02"));

    // Trashing is not repeatable: a task already in the trash is answered as one that does not
    // exist.
    const auto again = awaitOutcome(KelvraTasksAPI::trashTask(api, linToken, "t-02"));
    QCOMPARE(again.errorText(), QStringLiteral("任务不存在"));

    const auto restored = awaitOutcome(KelvraTasksAPI::restoreTask(api, linToken, "t-02"));
    QVERIFY2(restored.value, qPrintable(restored.errorText()));
    QCOMPARE(restored.value->id, QStringLiteral("t-02"));
    QVERIFY(aliveIds(api).contains("t-02"));
    const auto emptied = awaitOutcome(KelvraTrashAPI::fetchTrash(api, linToken));
    QCOMPARE(idsText(*emptied.value), QString());
}

void TestTrashOperations::trashAnArchivedTask()
{
    const KelvraAPI api(m_service->baseURL());
    const auto trashed = awaitOutcome(KelvraTasksAPI::trashTask(api, linToken, "a-01"));
    QVERIFY2(trashed.succeeded, qPrintable(trashed.errorText()));
    const auto sync = awaitOutcome(api.fetchTasks(linToken, std::nullopt));
    // Requires that the sync brought an archive, since the loop below would find nothing wrong
    // with a missing one.
    QVERIFY(sync.value && sync.value->archive);
    for (const KelvraTaskRecord &record : *sync.value->archive)
        QVERIFY(record.id != "a-01");
    const auto trash = awaitOutcome(KelvraTrashAPI::fetchTrash(api, linToken));
    QCOMPARE(idsText(*trash.value), QStringLiteral("a-01"));
}

void TestTrashOperations::trashReadListsEveryKind()
{
    ServiceState &state = m_service->state();
    state.clock().set(QDateTime::fromMSecsSinceEpoch(1767225600000, Qt::UTC));
    const QString customerId = state.organisation().customers().first().value("id").toString();
    // Moved in the service's state with a time of its own, 100 seconds before the clock. The other
    // customer gets 100 seconds after it, and the task, trashed through the api, falls between the
    // two.
    QVERIFY(state.organisation().moveCustomerToTrash(customerId, 1767225500000, {}));
    QVERIFY(state.organisation().moveCustomerToTrash(
        state.organisation().customers().first().value("id").toString(), 1767225700000, {}));

    const KelvraAPI api(m_service->baseURL());
    QVERIFY(awaitOutcome(KelvraTasksAPI::trashTask(api, linToken, "t-02")).succeeded);
    const auto trash = awaitOutcome(KelvraTrashAPI::fetchTrash(api, linToken));
    QVERIFY2(trash.value, qPrintable(trash.errorText()));
    QStringList kinds;
    for (const AppTrashRecord &record : *trash.value)
        kinds << record.kind;
    // The latest deletion first.
    QCOMPARE(kinds, QStringList({"customer", "task", "customer"}));
    // The kinds alone cannot tell the two customers apart; the id shows that the earliest deletion
    // stands last.
    QCOMPARE(trash.value->last().id, customerId);
}

void TestTrashOperations::deleteCompletedTasks()
{
    ServiceState &state = m_service->state();
    const KelvraAPI api(m_service->baseURL());
    const QStringList ids {"t-13", "t-05", "a-01"}; // completed, open, archived and completed
    const auto outcome = awaitOutcome(KelvraTrashAPI::deleteCompletedTasks(api, linToken, ids));
    QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));

    // Must be read before the trash is fetched below, as that adds requests and the last one would
    // no longer be the deletion.
    const RecordedRequest request = m_service->requests().last();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QStringLiteral("/app/tasks/delete-completed"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
    // The client sends every id as given, the open task's too. Sorting out what may be deleted is
    // left to the service, as the checks below show: t-05 stays.
    QCOMPARE(QJsonDocument::fromJson(request.body).object(),
             jsonObjectLiteral(R"({"taskIds":["t-13","t-05","a-01"]})"));

    QVERIFY(state.task("t-13").isEmpty());
    QVERIFY(!state.task("t-05").isEmpty());
    const auto trash = awaitOutcome(KelvraTrashAPI::fetchTrash(api, linToken));
    QStringList trashed = idsText(*trash.value).split(',');
    // Both tasks were trashed by one request and their order is not the point here, so the ids are
    // sorted before comparing.
    trashed.sort();
    QCOMPARE(trashed, QStringList({"a-01", "t-13"}));
}

void TestTrashOperations::deleteCompletedSendsEmptyList()
{
    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(KelvraTrashAPI::deleteCompletedTasks(api, linToken, {}));
    QVERIFY2(outcome.succeeded, qPrintable(outcome.errorText()));
    // An empty selection is still sent, with an empty array instead of a missing key. The
    // comparison is of raw bytes, so the JSON has to be compact as well.
    QCOMPARE(m_service->requests().last().body, QByteArray(R"({"taskIds":[]})"));
}

void TestTrashOperations::writeFailures_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    // Carried as a number and cast back to the enum in the test, which spares registering the type
    // with Qt's meta-type system.
    QTest::addColumn<int>("faultKind");
    QTest::addColumn<QString>("text");

    const int status = int(LocalFault::Kind::Status);
    const int drop = int(LocalFault::Kind::Drop);
    const int delay = int(LocalFault::Kind::Delay);
    // When the answer to a write is lost, the service may already have carried it out, so the text
    // says the result is unconfirmed and asks to refresh. A read changes nothing, and its text
    // below only suggests trying again.
    const QString dropped = QStringLiteral("连接中断，操作结果尚未确认，请刷新核对");
    const QString timedOut = QStringLiteral("请求超时，操作结果尚未确认，请刷新核对");
    const QString path = QStringLiteral("/app/tasks/delete-completed");
    QTest::newRow("delete completed: refused")
        << "delete completed" << path << status << "服务维护中";
    QTest::newRow("delete completed: dropped") << "delete completed" << path << drop << dropped;
    QTest::newRow("delete completed: timed out") << "delete completed" << path << delay << timedOut;
    QTest::newRow("trash read: timed out") << "trash read"
                                           << "/app/trash" << delay << "读取超时，请稍后重试";
}

void TestTrashOperations::writeFailures()
{
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(int, faultKind);
    QFETCH(QString, text);

    // One second of a time-out lasts 10 ms: deleting gives up after 150 ms, the read after 200.
    KelvraAPI::setTimeoutScale(0.01);
    // The fault sits on the operation's own path, so the probe succeeds and the error belongs to
    // the operation. A delay has to outlast the time-out to count: 200 ms against 150 for
    // deleting, 300 against 200 for the read. Change the scale and these numbers must follow.
    m_service->addFault({.path = path,
                         .kind = LocalFault::Kind(faultKind),
                         .status = 503,
                         .message = QStringLiteral("服务维护中"),
                         .delayMs = operation == "trash read" ? 300 : 200});
    const KelvraAPI api(m_service->baseURL());
    const auto outcome = awaitOutcome(perform(api, operation));
    QVERIFY(outcome.finished);
    QCOMPARE(outcome.errorText(), text);
}

// Sets up a QCoreApplication, whose event loop the network calls need, without requiring a
// display.
QTEST_GUILESS_MAIN(TestTrashOperations)
#include "tst_TrashOperations.moc"
