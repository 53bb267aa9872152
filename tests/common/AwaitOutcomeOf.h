#pragma once

#include "TaskCancelled.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

// What a coroutine ended with: its value, a failure `Reader` reads as a `Failure`, a
// cancellation or another exception. `Reader::read` turns a caught failure into a `Failure`, or
// none for any other exception.
template<typename T, typename Failure> struct AwaitOutcomeOf
{
    std::optional<T> value;
    std::optional<Failure> error;
    bool cancelled = false;
    bool otherException = false;
    bool finished = false;

    QString errorText() const { return error ? error->errorDescription() : QString(); }
};

template<typename Failure> struct AwaitOutcomeOf<void, Failure>
{
    bool succeeded = false;
    std::optional<Failure> error;
    bool cancelled = false;
    bool otherException = false;
    bool finished = false;

    QString errorText() const { return error ? error->errorDescription() : QString(); }
};

namespace detail {

template<typename Reader, typename T, typename Failure>
QCoro::Task<> captureOutcome(QCoro::Task<T> task, AwaitOutcomeOf<T, Failure> &outcome,
                             QEventLoop &loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome.succeeded = true;
        } else {
            outcome.value = co_await std::move(task);
        }
    } catch (const TaskCancelled &) {
        outcome.cancelled = true;
    } catch (...) {
        outcome.error = Reader::read(std::current_exception());
        outcome.otherException = !outcome.error;
    }
    outcome.finished = true;
    loop.quit();
}

} // namespace detail

// Runs the task in a nested event loop until it ends (or the guard time passes, leaving
// `finished` false). QCoro::waitFor would hang on a task that throws.
template<typename Reader, typename Failure, typename T>
AwaitOutcomeOf<T, Failure> awaitOutcomeOf(QCoro::Task<T> task, int guardMilliseconds)
{
    AwaitOutcomeOf<T, Failure> outcome;
    QEventLoop loop;
    auto runner = detail::captureOutcome<Reader>(std::move(task), outcome, loop);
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
