/*
 * Runs small coroutines that either finish or throw through settle() and checks the Outcome each
 * one yields. A finished task gives a value, while a thrown KelvraAPIError is held as an
 * exception_ptr until take() throws it again.
 */
#include "KelvraAPIError.h"
#include "StoreOutcome.h"

#include <QTest>

#include <QCoro/QCoroTask>

namespace {

QCoro::Task<int> answer(int value)
{
    co_return value;
}

QCoro::Task<int> refusal()
{
    // The co_return after the throw makes this a coroutine, so the error arises inside the task
    // and not in the caller's argument expression.
    throw KelvraAPIError::unauthorized();
    co_return 0;
}

QCoro::Task<void> nothing()
{
    co_return;
}

QCoro::Task<void> unavailable()
{
    throw KelvraAPIError::unavailable(QStringLiteral("x"));
    co_return;
}

template<typename T> Outcome<T> settled(QCoro::Task<T> task)
{
    return QCoro::waitFor(settle(std::move(task)));
}

KelvraAPIError::Kind kindOf(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const KelvraAPIError &error) {
        return error.kind();
    }
}

} // namespace

class StoreOutcomeTest : public QObject
{
    Q_OBJECT

private slots:
    void settleKeepsValueOrFailure()
    {
        Outcome<int> value = settled(answer(7));
        QVERIFY(value.succeeded());
        QCOMPARE(value.value(), 7);
        QCOMPARE(std::move(value).take(), 7);

        Outcome<int> refused = settled(refusal());
        QVERIFY(!refused.succeeded());
        QCOMPARE(kindOf(refused.failure()), KelvraAPIError::Kind::Unauthorized);
        // failure() is read first, because take() here runs on a moved-from outcome.
        QVERIFY_THROWS_EXCEPTION(KelvraAPIError, std::move(refused).take());

        QVERIFY(settled(nothing()).succeeded());
        const Outcome<void> failed = settled(unavailable());
        QCOMPARE(kindOf(failed.failure()), KelvraAPIError::Kind::Unavailable);
        QVERIFY_THROWS_EXCEPTION(KelvraAPIError, failed.take());
    }
};

QTEST_GUILESS_MAIN(StoreOutcomeTest)
#include "tst_StoreOutcome.moc"
