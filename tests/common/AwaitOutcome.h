#pragma once

#include "KelvraAPIError.h"
#include "TaskCancelled.h"

#include <QEventLoop>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <optional>

// What a coroutine ended with: its value, an API error, a cancellation or another exception.
template<typename T> struct AwaitedOutcome
{
    std::optional<T> value;
    std::optional<KelvraAPIError> error;
    bool cancelled = false;
    bool otherException = false;
    bool finished = false;

    QString errorText() const { return error ? error->errorDescription() : QString(); }
};

template<> struct AwaitedOutcome<void>
{
    bool succeeded = false;
    std::optional<KelvraAPIError> error;
    bool cancelled = false;
    bool otherException = false;
    bool finished = false;

    QString errorText() const { return error ? error->errorDescription() : QString(); }
};

namespace detail {

template<typename T>
QCoro::Task<> captureOutcome(QCoro::Task<T> task, AwaitedOutcome<T> &outcome, QEventLoop &loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome.succeeded = true;
        } else {
            outcome.value = co_await std::move(task);
        }
    } catch (const KelvraAPIError &error) {
        outcome.error = error;
    } catch (const TaskCancelled &) {
        outcome.cancelled = true;
    } catch (...) {
        outcome.otherException = true;
    }
    outcome.finished = true;
    loop.quit();
}

} // namespace detail

// Runs the task in a nested event loop until it ends (or the guard time passes, leaving
// `finished` false). QCoro::waitFor would hang on a task that throws.
template<typename T>
AwaitedOutcome<T> awaitOutcome(QCoro::Task<T> task, int guardMilliseconds = 20000)
{
    AwaitedOutcome<T> outcome;
    QEventLoop loop;
    auto runner = detail::captureOutcome<T>(std::move(task), outcome, loop);
    if (!outcome.finished) {
        // A timer of this frame: a single-shot one would stay pending for the whole guard time
        // after the loop is gone, and thousands of awaits would pile them up.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        guard.start(guardMilliseconds);
        loop.exec();
    }
    return outcome;
}
