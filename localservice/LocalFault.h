#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A misbehaviour the local service shows to matching requests instead of its normal answer.
struct LocalFault
{
    enum class Kind {
        Status, // answer `status` with {"message": message}, or with the raw `body`; with a
                // `location` when one is given
        Body, // answer 200 with exactly `body`
        Delay, // wait `delayMs`, then answer normally
        Hold, // wait until LocalService::releaseHeld, then answer normally
        HoldAnswer, // answer from the state of arrival, but only at LocalService::releaseHeld
        Drop, // close the connection without answering
        PartialDrop, // send the headers of a 200 and half of `body` (or of a filler), then close
        Stream, // answer 200 with `streamBytes` of filler, chunked or with its length declared
    };

    // Every member has an initializer, so designated initializers may leave any out.
    QString path {}; // matched against RecordedRequest::path exactly; empty matches any request
    QByteArray method {}; // "GET", "POST", …; empty matches any method
    Kind kind = Kind::Status;
    int status = 500;
    std::optional<QString> message {};
    QByteArray body {};
    QByteArray location {};
    int delayMs = 0;
    qint64 streamBytes = 0;
    bool chunked = false;
    int times = 1; // how many matching requests it applies to
};
