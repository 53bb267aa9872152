#pragma once

#include <QCoro/QCoroTask>

// Runs work that nobody awaits, named by `what` for the log. A cancellation ends it quietly; any
// other failure is logged and dropped, the work's own steps having decided what it changes.
void runDetached(QCoro::Task<void> work, const char *what);

// For a catch block that goes on without the work it caught: logs the failure in flight (a
// cancellation quietly) under `what`.
void logDroppedFailure(const char *what);
