#pragma once

// How an exchange failed before a usable HTTP answer arrived.
enum class TransportFailure {
    Cancelled,
    NotConnected,
    TimedOut,
    CannotConnect,
    SecureConnectionFailed,
    ConnectionLost,
    Other,
};
