#pragma once

#include <QCoro/QCoroTask>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Heavy pure work (reading answers, building lists) done beside the GUI thread. The awaiting
// coroutine resumes on its own thread, through that thread's event loop, with what the work
// returned or the exception it threw. The work must read only what nothing changes while it
// runs: values it owns, or shared copies that their holders leave as they are.
//
// Two worker threads of the program's own take the work in the order it comes. Everything the
// threads exchange goes through a standard mutex or atomic, so that a thread checker sees the
// order the work and its result are handed over in.
class OffThread
{
public:
    template <typename Work>
    static QCoro::Task<std::invoke_result_t<Work>> run(Work work)
    {
        return runOn(std::move(work), false);
    }

    // The same for work that waits, on the network say: it runs on a thread made for it, which
    // ends with it, so that it never holds the two workers. At exit the program waits for such
    // work still running, which must therefore end soon once isClosing() answers true.
    template <typename Work>
    static QCoro::Task<std::invoke_result_t<Work>> runAlone(Work work)
    {
        return runOn(std::move(work), true);
    }
    // Whether the program is ending: work run alone asks it between its waits.
    static bool isClosing();

    // `value` let go of on a worker thread: a large list whose last holder is the GUI thread
    // would be taken apart there, element by element.
    template <typename Value>
    static void release(Value value)
    {
        // The job is the value's one holder, so it goes where the job runs.
        auto held = std::make_shared<Value>(std::move(value));
        post([held = std::move(held)]() mutable { held.reset(); });
    }
    // Work handed over and not yet finished.
    static int pending();
    // Queues `job`, and nothing waits for it: it must own or share whatever it reads.
    static void post(std::function<void()> job);

private:
    template <typename Work>
    static QCoro::Task<std::invoke_result_t<Work>> runOn(Work work, bool alone)
    {
        using Result = std::invoke_result_t<Work>;
        auto outcome = std::make_shared<Outcome<Result>>();
        co_await Handover {[outcome, work = std::move(work)]() mutable {
            try {
                if constexpr (std::is_void_v<Result>)
                    work();
                else
                    outcome->value.emplace(work());
            } catch (...) {
                outcome->failure = std::current_exception();
            }
            outcome->done.store(true, std::memory_order_release);
        }, alone};
        // Pairs with the worker's release: what it wrote is seen here.
        (void)outcome->done.load(std::memory_order_acquire);
        if (outcome->failure)
            std::rethrow_exception(outcome->failure);
        if constexpr (!std::is_void_v<Result>)
            co_return std::move(*outcome->value);
    }

    template <typename Result>
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr failure;
        std::atomic<bool> done {false};
    };

    struct Handover
    {
        std::function<void()> job;
        bool alone = false;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> awaiting)
        {
            start(std::move(job), awaiting, alone);
        }
        void await_resume() const noexcept { }
    };

    // Queues `job` (or starts a thread for it, when `alone`); once it ran, `awaiting` is resumed
    // in the thread that queued it.
    static void start(std::function<void()> job, std::coroutine_handle<> awaiting, bool alone);
};

template <>
struct OffThread::Outcome<void>
{
    std::exception_ptr failure;
    std::atomic<bool> done {false};
};
