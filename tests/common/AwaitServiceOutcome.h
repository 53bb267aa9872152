/*
 * Lets tests await a service client's call and read the KelvraAPIError it threw.
 */
#pragma once

#include "AwaitOutcomeOf.h"
#include "KelvraAPIError.h"

// Outcomes of the service client's calls, their failures as the client throws them.
struct ServiceFailureReader
{
    static std::optional<KelvraAPIError> read(const std::exception_ptr &failure)
    {
        try {
            std::rethrow_exception(failure);
        } catch (const KelvraAPIError &error) {
            return error;
        } catch (...) {
            // None here makes captureOutcome set otherException.
            return std::nullopt;
        }
    }
};

// AwaitOutcome.h gives the same name to another type, so one source file can include only one of
// the two.
template<typename T> using AwaitOutcome = AwaitOutcomeOf<T, KelvraAPIError>;

template<typename T>
AwaitOutcome<T> awaitOutcome(QCoro::Task<T> task, int guardMilliseconds = 20000)
{
    return awaitOutcomeOf<ServiceFailureReader, KelvraAPIError>(std::move(task), guardMilliseconds);
}
