/*
 * Sorts a failed reply into one cause, asking the client's own reasons before Qt's error code,
 * since an abort by the client reaches Qt as a cancelled operation too.
 */
#include "TransportFailure.h"

TransportFailure transportFailureOf(QNetworkReply::NetworkError error, bool wasCancelled,
                                    bool hitLimit)
{
    // Cancelling wins when both flags are set.
    if (wasCancelled)
        return TransportFailure::Cancelled;
    if (hitLimit)
        return TransportFailure::TimedOut;
    switch (error) {
    case QNetworkReply::OperationCanceledError: // only the transfer time-out aborts on its own
    case QNetworkReply::TimeoutError:
        return TransportFailure::TimedOut;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
        return TransportFailure::CannotConnect;
    case QNetworkReply::SslHandshakeFailedError:
        return TransportFailure::SecureConnectionFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return TransportFailure::NotConnected;
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return TransportFailure::Other;
    // Whatever is not listed ends here, RemoteHostClosedError for one, so a code that needs
    // another answer must get its own case above.
    default:
        return TransportFailure::ConnectionLost;
    }
}
