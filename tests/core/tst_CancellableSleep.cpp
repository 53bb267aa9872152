/*
 * Checks the ways a cancellable sleep can end: by its scheduled call, by its token, or at once
 * when the token was cancelled beforehand. A recording scheduler writes what the sleep asks of it
 * to a shared log, and a small coroutine sets a flag once the sleep returns. The tests start that
 * coroutine, bring about one ending, and compare the flag and the log.
 */
#include "CancelSource.h"
#include "CancellableSleep.h"
#include "Scheduler.h"

#include <QtTest>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace {

// Records what is asked of it in a log that outlives it; its calls fire only when a test says.
class RecordingScheduler final : public Scheduler
{
public:
    explicit RecordingScheduler(std::shared_ptr<QStringList> log)
        : m_log(std::move(log))
    { }
    ~RecordingScheduler() override { m_log->append(QStringLiteral("destroyed")); }

    CallId callAfter(qint64, std::function<void()> callback) override
    {
        m_log->append(QStringLiteral("call"));
        m_callback = std::move(callback);
        return 7;
    }

    void cancelCall(CallId id) override
    {
        m_log->append(QStringLiteral("cancel %1").arg(id));
        m_callback = nullptr;
    }

    // Takes the callback out before running it, since the woken sleep may call cancelCall, which
    // clears m_callback. A second fire() finds nothing to run.
    void fire()
    {
        if (auto callback = std::exchange(m_callback, nullptr))
            callback();
    }

private:
    std::shared_ptr<QStringList> m_log;
    std::function<void()> m_callback;
};

// The scheduler comes by reference and may be gone when the sleep resumes; the flag is shared, so
// it is still there to be set.
QCoro::Task<> sleepThenMark(Scheduler &scheduler, CancelToken token, std::shared_ptr<bool> ended)
{
    co_await cancellableSleep(scheduler, 60000, token);
    *ended = true;
}

} // namespace

class CancellableSleepTest : public QObject
{
    Q_OBJECT

private slots:
    void endsByTimerOrByCancellation_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("timer") << false;
        QTest::newRow("cancellation") << true;
    }

    void endsByTimerOrByCancellation()
    {
        QFETCH(bool, cancel);
        auto log = std::make_shared<QStringList>();
        RecordingScheduler scheduler(log);
        CancelSource source;
        auto ended = std::make_shared<bool>(false);
        sleepThenMark(scheduler, source.token(), ended);
        QCoreApplication::processEvents();
        QVERIFY(!*ended);
        if (cancel)
            source.cancel();
        else
            scheduler.fire();
        QVERIFY(QTest::qWaitFor([&] { return *ended; }, 1000));
        // Both rows give the same log: even after its timer has fired, the sleep cancels call 7,
        // the id callAfter handed out.
        QCOMPARE(*log, QStringList({"call", "cancel 7"}));
    }

    void alreadyCancelledTokenDoesNotSchedule()
    {
        auto log = std::make_shared<QStringList>();
        RecordingScheduler scheduler(log);
        CancelSource source;
        source.cancel();
        auto ended = std::make_shared<bool>(false);
        sleepThenMark(scheduler, source.token(), ended);
        // Checked without a turn of the event loop: the coroutine must have reached its end before
        // sleepThenMark returned.
        QVERIFY(*ended);
        QVERIFY(log->isEmpty());
    }

    // A cancelled sleep resumes from a posted event; when its scheduler is destroyed before
    // that event runs, the sleep must not touch it.
    void wakeDeliveredAfterTheSchedulerIsGone()
    {
        auto log = std::make_shared<QStringList>();
        std::optional<RecordingScheduler> scheduler(std::in_place, log);
        CancelSource source;
        auto ended = std::make_shared<bool>(false);
        sleepThenMark(*scheduler, source.token(), ended);
        source.cancel();
        // No events run between the cancel and this reset, so the wake is still queued when the
        // scheduler goes.
        scheduler.reset();
        QVERIFY(QTest::qWaitFor([&] { return *ended; }, 1000));
        QCOMPARE(*log, QStringList({"call", "destroyed"}));
    }
};

QTEST_GUILESS_MAIN(CancellableSleepTest)
#include "tst_CancellableSleep.moc"
