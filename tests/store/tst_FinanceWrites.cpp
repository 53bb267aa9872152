/*
 * Exercises the finance ledger's reads, saves and deletions through the store, with a local
 * service that can delay answers or switch features off. The recurring question is what happens to
 * a call whose session ends or changes while it is in flight: the call fails, the rest of a batch
 * is not sent, and a later session is left untouched. Such tests delay the answer, start the call
 * with startRunning, change the session and only then wait for the outcome. refreshed() tells
 * whether the store read its data again afterwards.
 */
#include "AppFinanceTaskChoice.h"
#include "AppReceiptRecord.h"
#include "FinanceOperations.h"
#include "FinanceTransactionRequest.h"
#include "StoreFailure.h"
#include "StoreFixture.h"

#include <QStandardPaths>
#include <QtTest>

namespace {

const QString transactions = QStringLiteral("/app/finance/transactions");

// Gives a body without an allocation method; the test that needs one sets it on its own copy.
FinanceTransactionRequest recordBody(const QString &requestId)
{
    return {.direction = "expense",
            .projectId = "p-chayin",
            .note = "补光灯",
            .category = "灯光",
            .settled = true,
            .amountCents = 8800,
            .requestId = requestId};
}

// Records that may be deleted on their own (not derived from an instalment plan).
QStringList deletableIds(const ServiceState &state)
{
    QStringList ids;
    // Keeps the ledger's order, so first() and at(1) pick the earliest records that are not
    // derived.
    for (const QJsonObject &record : state.finance().records()) {
        if (!record.value("derived").toBool())
            ids << record.value("id").toString();
    }
    return ids;
}

} // namespace

// The finance ledger's reads and writes through the store.
class FinanceWritesTest : public StoreFixtureTest
{
    Q_OBJECT

private slots:
    void initTestCase() { useTestSettings(); }

    void init()
    {
        m_fixture = std::make_unique<StoreFixture>();
        QVERIFY(m_fixture->signIn(linToken));
    }

    void cleanup() { m_fixture.reset(); }

    void reads()
    {
        const auto records = awaitOutcome(store().finance().loadFinanceTransactions());
        QVERIFY2(records.value, qPrintable(records.errorText()));
        // Compares with the service's own ledger, derived records included.
        QCOMPARE(records.value->size(), service().state().finance().records().size());
        const auto choices = awaitOutcome(store().finance().loadFinanceTaskChoices());
        QVERIFY2(choices.value, qPrintable(choices.errorText()));
        QVERIFY(!choices.value->isEmpty());

        // Passing a name adds the category with one POST and returns the whole list, not just the
        // new entry; hence the check for more than one.
        const auto added
            = awaitOutcome(store().finance().loadFinanceCategories(QStringLiteral("差旅")));
        QVERIFY2(added.value, qPrintable(added.errorText()));
        QVERIFY(added.value->contains("差旅"));
        QVERIFY(added.value->size() > 1);
        QCOMPARE(m_fixture->requestCount("POST", "/app/finance/categories"), 1);
        // Without a name the call only reads, and it must give the same list as the addition did.
        QCOMPARE(awaitOutcome(store().finance().loadFinanceCategories(std::nullopt)).value,
                 added.value);
        // Adding a category does not refresh the store either.
        QVERIFY(!refreshed());
    }

    void readDroppedAfterAccountChange()
    {
        service().addFault({.path = transactions, .kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto running = startRunning(store().finance().loadFinanceTransactions());
        // The records were asked for under the first account, so their late answer must not reach
        // the caller once the second one is signed in.
        m_fixture->switchAccount(zhouToken);
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(running.outcome->error->kind(), StoreFailure::Kind::Unauthorized);
    }

    // A refused token signs out only while it is still the store's token.
    void refusedTokenSignsOutWhileCurrent_data()
    {
        QTest::addColumn<bool>("switchMeanwhile");
        QTest::newRow("same session") << false;
        QTest::newRow("account changed meanwhile") << true;
    }

    void refusedTokenSignsOutWhileCurrent()
    {
        QFETCH(bool, switchMeanwhile);
        // The session is removed only on the service. The store still holds the token and sends
        // it, and the refusal comes back after the delay.
        service().state().removeSession(linToken);
        service().addFault({.path = transactions, .kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto running = startRunning(store().finance().loadFinanceTransactions());
        if (switchMeanwhile)
            m_fixture->switchAccount(zhouToken);
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(running.outcome->error->kind(), StoreFailure::Kind::Unauthorized);
        // After a switch the refusal concerns a token the store no longer holds, so the new
        // account stays signed in. Without one the store falls back to a guest session.
        if (switchMeanwhile)
            QCOMPARE(store().sessionToken(), std::optional<QString>(zhouToken));
        else
            QCOMPARE(store().source(), SessionSource::Guest);
    }

    void saveSendsOneRequestAndRefreshes()
    {
        const auto saved = awaitOutcome(
            store().finance().saveFinanceTransaction(std::nullopt, recordBody("r-1")));
        QVERIFY2(saved.succeeded, qPrintable(saved.errorText()));
        // Counts requests of every method to this path, so a repeated save would fail the check,
        // and so would a read of the ledger in between.
        QCOMPARE(m_fixture->requestsTo(transactions).size(), 1);
        QVERIFY(refreshed());
    }

    void allocationNeedsTheService()
    {
        // The save is refused before its POST, so nothing is written and there is no reason to
        // refresh.
        service().state().finance().setAllocationSupported(false);
        FinanceTransactionRequest body = recordBody("r-2");
        body.allocationMethod = "monthly";
        const auto saved
            = awaitOutcome(store().finance().saveFinanceTransaction(std::nullopt, body));
        QCOMPARE(saved.errorText(), QStringLiteral("服务器尚未启用归属功能，请稍后重试"));
        QCOMPARE(m_fixture->requestCount("POST", transactions), 0);
        QVERIFY(!refreshed());
    }

    void saveAfterAccountChangeFailsWithoutRefresh()
    {
        service().addFault({.path = transactions, .kind = LocalFault::Kind::Delay, .delayMs = 300});
        const auto running = startRunning(
            store().finance().saveFinanceTransaction(std::nullopt, recordBody("r-3")));
        // Waits until the service has the POST, so the session ends during the save and not before
        // it.
        QVERIFY(
            QTest::qWaitFor([&] { return m_fixture->requestCount("POST", transactions) == 1; }));
        store().clearSession();
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(running.outcome->errorText(), QStringLiteral("请先登录"));
        // No session is left to refresh with, even though the save had already been sent.
        QVERIFY(!refreshed());
    }

    void trash()
    {
        // A batch of blank ids succeeds without a request.
        QVERIFY(awaitOutcome(store().finance().trashFinanceTransaction({"", ""})).succeeded);
        QVERIFY(service().requests().isEmpty());

        const QString id = deletableIds(service().state()).first();
        // The blank id is dropped and the repeated one is deleted once, so three entries make a
        // single DELETE.
        const auto trashed = awaitOutcome(store().finance().trashFinanceTransaction({id, "", id}));
        QVERIFY2(trashed.succeeded, qPrintable(trashed.errorText()));
        QCOMPARE(m_fixture->requestCount("DELETE", transactions + "/" + id + "/trash"), 1);
        QVERIFY(refreshed());
        QVERIFY(service().state().finance().record(id).isEmpty());
    }

    // A sign-out in the middle of a batch stops it with the old token.
    void trashBatchStopsAtAccountChange()
    {
        // Needs at least two records that are not derived; at(1) requires the second to exist.
        const QStringList ids = deletableIds(service().state());
        const QString first = ids.at(0);
        const QString second = ids.at(1);
        // Only the first deletion is held back. A second one would be answered without delay, so
        // its absence from the requests shows that it was never sent.
        service().addFault({.path = transactions + "/" + first + "/trash",
                            .kind = LocalFault::Kind::Delay,
                            .delayMs = 300});
        const auto running
            = startRunning(store().finance().trashFinanceTransaction({first, second}));
        // Ending the session before this request is recorded could stop the batch at its start
        // instead of between the two records.
        QVERIFY(QTest::qWaitFor([&] {
            return m_fixture->requestCount("DELETE", transactions + "/" + first + "/trash") == 1;
        }));
        store().clearSession();
        QVERIFY(waitUntilFinished(running));
        QCOMPARE(running.outcome->error->kind(), StoreFailure::Kind::Unauthorized);
        QCOMPARE(m_fixture->requestCount("DELETE", transactions + "/" + second + "/trash"), 0);
        // Signing out leaves no account to refresh for, even though the first deletion had been
        // sent.
        QVERIFY(!refreshed());
    }

    void trashFailureRefreshesThenFails()
    {
        const QString id = deletableIds(service().state()).first();
        service().state().setTrashCapability(false);
        const auto trashed = awaitOutcome(store().finance().trashFinanceTransaction({id}));
        QCOMPARE(trashed.errorText(), QStringLiteral("服务器尚未启用删除恢复，请更新服务后再试"));
        // Here the session is still valid, so the store refreshes even though the deletion was
        // refused, and the caller still gets the error.
        QVERIFY(refreshed());
        // The record is still in the ledger, so the refusal came before anything was removed.
        QVERIFY(!service().state().finance().record(id).isEmpty());
    }
};

QTEST_MAIN(FinanceWritesTest)
#include "tst_FinanceWrites.moc"
