/*
 * Gives the store's timed work one set of compile-time constants, typed qint64 so they mix with
 * Qt's 64-bit millisecond values without narrowing.
 */
#pragma once

#include <QtGlobal>

// The store's waits, in milliseconds.
namespace StoreTimings {
inline constexpr qint64 pollIntervalMilliseconds = 15000;
inline constexpr qint64 activationRefreshMilliseconds = 8000;
inline constexpr qint64 midnightGraceMilliseconds = 500;
inline constexpr qint64 reloadRetryMilliseconds = 800;
inline constexpr qint64 pullAfterWriteMilliseconds = 1800;
inline constexpr qint64 writeBusyStepMilliseconds = 300;
} // namespace StoreTimings
