/*
 * Checks that repeating the first record of a list answer, in altered form, does not change what
 * the API client reads from it. Each data row wraps one list call in a closure that reads the
 * local service's own answer, makes the service return a doctored copy, and reads again. The two
 * results must compare equal, so the later duplicate has to be dropped and the order kept. The
 * service is started anew for each row, so a replaced answer cannot reach the next one.
 */
#include "AnswerWith.h"
#include "AppCustomerRecord.h"
#include "AppReceiptRecord.h"
#include "AppStaffRecord.h"
#include "AppTrashRecord.h"
#include "AwaitServiceOutcome.h"
#include "FilmStudyRecord.h"
#include "KelvraAPI.h"
#include "KelvraFilmStudiesAPI.h"
#include "KelvraFinanceAPI.h"
#include "KelvraOrganisationAPI.h"
#include "KelvraProjectRecord.h"
#include "KelvraProjectsAPI.h"
#include "KelvraTrashAPI.h"
#include "KelvraVideoRecord.h"
#include "LocalService.h"
#include "ProjectsReply.h"
#include "ServiceFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <functional>

namespace {

const QString linToken = QStringLiteral("local-token-lin");

// The same record with one of its texts changed, so that a reader that kept it instead of the
// first is seen.
QJsonObject changedCopy(QJsonObject record)
{
    // QJsonObject iterates in key order, so the text changed is the first string by key apart from
    // id. The id has to stay as it is, or the copy would be a new record rather than a repeat.
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.key() != QLatin1String("id") && it.value().isString()) {
            it.value() = it.value().toString() + QStringLiteral("（又一条）");
            return record;
        }
    }
    // Reached when no string besides id exists. The copy must still differ from the original, so a
    // name is added or a non-string one replaced.
    record.insert(QStringLiteral("name"), QStringLiteral("又一条"));
    return record;
}

// Whether what a read gave from the service's own answer is what it gives from the same answer
// with its first record repeated, changed, right after it.
using Reads = std::function<bool(LocalService &, const KelvraAPI &)>;

} // namespace

// Lets the closure travel through a test data column. The macro specialises a Qt template and has
// to stand at global scope, so the unnamed namespace is closed before it and reopened after.
Q_DECLARE_METATYPE(Reads)

namespace {

template<typename Record>
Reads readsFirstOnce(QString path, std::function<QCoro::Task<QList<Record>>(const KelvraAPI &)> read,
                     std::function<void(const KelvraAPI &)> prepare = {})
{
    // Captured by value, because the closure runs long after the data function that built it has
    // returned.
    return [path, read, prepare](LocalService &service, const KelvraAPI &api) {
        if (prepare)
            prepare(api);
        const auto plain = awaitOutcome(read(api));
        // An empty list would make the comparison pass without proving anything, and there would
        // be no first element to copy below.
        if (!plain.value || plain.value->isEmpty()) {
            qWarning("the sample answer of %s has no records", qPrintable(path));
            return false;
        }
        const auto answer = awaitOutcome(api.get(path, linToken, {}, 20));
        if (!answer.value)
            return false;
        QJsonObject repeated = *answer.value;
        QJsonArray items = repeated.value(QLatin1String("items")).toArray();
        // With items [A, B] the service now answers [A, A', B], where A' has A's id and another
        // text. A reader that kept the last record would give [A', B] and fail the comparison with
        // [A, B].
        items.insert(1, changedCopy(items.first().toObject()));
        repeated.insert(QStringLiteral("items"), items);
        answerWith(service, QLatin1Char('/') + path, 200,
                   QJsonDocument(repeated).toJson(QJsonDocument::Compact));
        const auto again = awaitOutcome(read(api));
        return again.value && *again.value == *plain.value;
    };
}

} // namespace

// A list answer that repeats an id keeps the first record of it, in its place, for every list
// the work areas read.
class TestRepeatedIds : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(startLocalService(m_service)); }
    void cleanup() { stopLocalService(m_service); }

    void firstRecordKept_data()
    {
        QTest::addColumn<Reads>("reads");
        QTest::newRow("projects") << readsFirstOnce<KelvraProjectRecord>(
            "app/projects", [](const KelvraAPI &api) -> QCoro::Task<QList<KelvraProjectRecord>> {
                co_return (co_await api.fetchProjects(linToken, false)).items;
            });
        QTest::newRow("ledger") << readsFirstOnce<AppReceiptRecord>(
            "app/finance/transactions",
            [](const KelvraAPI &api) { return KelvraFinanceAPI::fetchTransactions(api, linToken); });
        QTest::newRow("staff") << readsFirstOnce<AppStaffRecord>(
            "app/staff",
            [](const KelvraAPI &api) { return KelvraOrganisationAPI::fetchStaff(api, linToken); });
        QTest::newRow("customers") << readsFirstOnce<AppCustomerRecord>(
            "app/customers",
            [](const KelvraAPI &api) { return KelvraProjectsAPI::fetchCustomers(api, linToken); });
        QTest::newRow("film studies") << readsFirstOnce<FilmStudyRecord>(
            "app/film-studies", [](const KelvraAPI &api) {
                return KelvraFilmStudiesAPI::fetchFilmStudies(api, linToken);
            });
        QTest::newRow("videos") << readsFirstOnce<KelvraVideoRecord>(
            "app/videos",
            [](const KelvraAPI &api) { return KelvraProjectsAPI::fetchVideos(api, linToken); });
        QTest::newRow("trash") << readsFirstOnce<AppTrashRecord>(
            "app/trash",
            [](const KelvraAPI &api) { return KelvraTrashAPI::fetchTrash(api, linToken); },
            [](const KelvraAPI &api) {
                // The sample trash is empty until a task is moved there.
                awaitOutcome(api.send(KelvraAPI::deleteRequest("app/tasks/t-05/trash", linToken)));
            });
    }

    void firstRecordKept()
    {
        QFETCH(Reads, reads);
        const KelvraAPI api(m_service->baseURL());
        QVERIFY(reads(*m_service, api));
    }

private:
    std::unique_ptr<LocalService> m_service;
};

QTEST_GUILESS_MAIN(TestRepeatedIds)
#include "tst_RepeatedIds.moc"
