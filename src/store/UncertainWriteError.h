#pragma once

#include <exception>

class KelvraAPIError;

// Whether a failed write may still have reached the service: no usable service address, or an
// unavailable answer whose text speaks of the connection, a busy service, a later retry, an
// unconfirmed outcome, a failed request, no network or paging. Every other error is certain.
bool isUncertainWriteError(const KelvraAPIError &error);
bool isUncertainWriteError(const std::exception_ptr &error);
