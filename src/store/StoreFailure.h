#pragma once

#include "KelvraAPIError.h"

#include <QString>

#include <exception>
#include <optional>

// Reading a caught failure of a store operation.

// The kind of a KelvraAPIError; none for any other failure or none at all.
std::optional<KelvraAPIError::Kind> failureKind(const std::exception_ptr &failure);
// The message of a KelvraAPIError (the service's text or a key, not yet looked up), or the
// fallback key when it has none or the failure is of another type. Views make it text.
QString failureText(const std::exception_ptr &failure, const QString &fallback);
