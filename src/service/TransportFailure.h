#pragma once

#include <QNetworkReply>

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

// Classifies a failed reply. wasCancelled and hitLimit say why the client itself aborted it;
// any other abort is the reply's own idle time-out.
TransportFailure transportFailureOf(QNetworkReply::NetworkError error, bool wasCancelled,
                                    bool hitLimit);
