#pragma once

#include <QCoro/QCoroTask>

// Runs work that nobody awaits; every exception ends it quietly, its own steps having decided
// what a failure changes.
inline QCoro::Task<void> runDetached(QCoro::Task<void> work)
{
    try {
        co_await std::move(work);
    } catch (...) { }
}
