#pragma once

#include "AwaitOutcomeOf.h"
#include "StoreFailure.h"

// Outcomes of the store's operations, their failures read by the store's one rule.
struct StoreFailureReader
{
    static std::optional<StoreFailure> read(const std::exception_ptr &failure)
    {
        return storeFailureOf(failure);
    }
};

template<typename T> using AwaitOutcome = AwaitOutcomeOf<T, StoreFailure>;

template<typename T>
AwaitOutcome<T> awaitOutcome(QCoro::Task<T> task, int guardMilliseconds = 20000)
{
    return awaitOutcomeOf<StoreFailureReader, StoreFailure>(std::move(task), guardMilliseconds);
}
