#pragma once

#include "KelvraAPIError.h"

#include <QCoro/QCoroTask>

#include <optional>

// A store write awaited as a value: nothing on success, else its error; any other failure
// becomes an error without text, which the caller shows with its own fallback.
class TaskWriteOutcome
{
public:
    static QCoro::Task<std::optional<KelvraAPIError>> failureOf(QCoro::Task<void> write);
};
