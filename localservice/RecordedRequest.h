#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// One request as the local service received it, before faults and routes.
struct RecordedRequest
{
    QByteArray method; // "GET", "POST", ...
    QString path; // as received, percent-encoding kept, e.g. "/app/me"
    QString query; // raw query without '?', empty when none
    QHash<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;
};
