#pragma once

#include "CancelToken.h"

#include <QCoro/QCoroTask>

class Scheduler;

// Sleeps on the scheduler; returns early, without throwing, when the token is cancelled.
QCoro::Task<void> cancellableSleep(Scheduler &scheduler, qint64 milliseconds, CancelToken token);
