#include "OffThread.h"

#include <QtTest>

#include <QCoro/QCoroTask>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// What one awaited run left: its value or failure text, and where the caller resumed.
struct Ended
{
    bool finished = false;
    int value = 0;
    QString failure;
    std::thread::id resumedOn;
};

QCoro::Task<void> await(QCoro::Task<int> work, Ended &ended)
{
    try {
        ended.value = co_await std::move(work);
    } catch (const std::exception &error) {
        ended.failure = QString::fromUtf8(error.what());
    }
    ended.resumedOn = std::this_thread::get_id();
    ended.finished = true;
}

} // namespace

class tst_OffThread : public QObject
{
    Q_OBJECT

private slots:
    // The work runs beside the caller, which resumes on its own thread with the value or the
    // failure; the caller's thread stays free meanwhile.
    void valuesAndFailuresComeBackToTheCaller_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("value") << false;
        QTest::newRow("failure") << true;
    }
    void valuesAndFailuresComeBackToTheCaller()
    {
        QFETCH(bool, fails);
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> release {false};
        std::thread::id ranOn;
        Ended ended;
        auto runner = await(OffThread::run([&]() -> int {
                                ranOn = std::this_thread::get_id();
                                while (!release.load())
                                    std::this_thread::yield();
                                if (fails)
                                    throw std::runtime_error("unreadable");
                                return 42;
                            }),
                            ended);
        // Held by the work: the caller's loop still runs.
        QCoreApplication::processEvents();
        QVERIFY(!ended.finished);
        QCOMPARE(OffThread::pending(), 1);
        release.store(true);
        QTRY_VERIFY(ended.finished);
        QVERIFY(ranOn != caller);
        QCOMPARE(ended.resumedOn, caller);
        QCOMPARE(ended.value, fails ? 0 : 42);
        QCOMPARE(ended.failure, fails ? QStringLiteral("unreadable") : QString());
        QTRY_COMPARE(OffThread::pending(), 0);
    }

    // Work that waits runs on a thread of its own: while it waits, the workers take other work,
    // and its value or failure still comes back to the caller's thread.
    void workThatWaitsLeavesTheWorkersFree_data() { valuesAndFailuresComeBackToTheCaller_data(); }
    void workThatWaitsLeavesTheWorkersFree()
    {
        QFETCH(bool, fails);
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<bool> release {false};
        std::thread::id ranOn;
        Ended waiting;
        auto runner = await(OffThread::runAlone([&]() -> int {
                                ranOn = std::this_thread::get_id();
                                while (!release.load())
                                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                if (fails)
                                    throw std::runtime_error("no answer");
                                return 7;
                            }),
                            waiting);
        QList<Ended> others(4);
        std::vector<QCoro::Task<void>> runners;
        for (int i = 0; i < others.size(); ++i)
            runners.push_back(await(OffThread::run([i] { return i + 1; }), others[i]));
        QTRY_VERIFY(std::all_of(others.cbegin(), others.cend(),
                                [](const Ended &e) { return e.finished; }));
        QVERIFY(!waiting.finished);
        release.store(true);
        QTRY_VERIFY(waiting.finished);
        QVERIFY(ranOn != caller);
        QCOMPARE(waiting.resumedOn, caller);
        QCOMPARE(waiting.value, fails ? 0 : 7);
        QCOMPARE(waiting.failure, fails ? QStringLiteral("no answer") : QString());
        QVERIFY(!OffThread::isClosing());
    }

    // Many runs at once all come back, each with its own value.
    void manyRunsEachComeBack()
    {
        QList<Ended> ended(40);
        std::vector<QCoro::Task<void>> runners;
        for (int i = 0; i < ended.size(); ++i)
            runners.push_back(await(OffThread::run([i] { return i * i; }), ended[i]));
        QTRY_VERIFY(std::all_of(ended.cbegin(), ended.cend(), [](const Ended &e) {
            return e.finished;
        }));
        for (int i = 0; i < ended.size(); ++i)
            QCOMPARE(ended.at(i).value, i * i);
    }

    // What the work held is let go of before the caller resumes: a list the work shared with
    // the caller is the caller's alone again, and changing it copies nothing.
    void theWorkLetsGoBeforeTheCallerResumes()
    {
        struct Slow
        {
            QList<int> list;
            explicit Slow(QList<int> shared)
                : list(std::move(shared))
            { }
            // Moved, the list goes along: only the work holds it.
            Slow(Slow &&) = default;
            Slow(const Slow &) = default;
            ~Slow()
            {
                // Long enough for a caller resumed meanwhile to look at its list.
                if (!list.isEmpty())
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        };
        QList<int> list {1, 2, 3};
        bool finished = false;
        bool sharedOnResume = true;
        const auto runner = [](QList<int> &list, bool &sharedOnResume,
                               bool &finished) -> QCoro::Task<void> {
            Slow held(list);
            co_await OffThread::run([held = std::move(held)] { return held.list.size(); });
            sharedOnResume = !list.isDetached();
            finished = true;
        };
        auto running = runner(list, sharedOnResume, finished);
        QTRY_VERIFY(finished);
        QVERIFY(!sharedOnResume);
        QTRY_COMPARE(OffThread::pending(), 0);
    }

    // A value let go of is taken apart on a worker thread, not the caller's.
    void aReleasedValueIsTakenApartBesideTheCaller()
    {
        struct Noted
        {
            std::shared_ptr<std::atomic<std::thread::id>> on;
            ~Noted()
            {
                if (on)
                    on->store(std::this_thread::get_id());
            }
        };
        auto on = std::make_shared<std::atomic<std::thread::id>>();
        QList<Noted> values(3);
        values[0].on = on;
        OffThread::release(std::move(values));
        QTRY_COMPARE(OffThread::pending(), 0);
        QVERIFY(on->load() != std::thread::id());
        QVERIFY(on->load() != std::this_thread::get_id());
    }
};

QTEST_GUILESS_MAIN(tst_OffThread)
#include "tst_OffThread.moc"
