#pragma once

#include "RecordedRequest.h"

#include <QJsonObject>
#include <QStringList>
#include <QUrlQuery>

class ServiceState;

// A request as a route handler sees it.
struct LocalCall
{
    RecordedRequest request;
    QStringList arguments; // the segments that matched "*" in the route, percent-decoded
    QString token; // the bearer token, empty when none was sent
    QString memberId; // the signed-in member; empty on paths that need no session
    ServiceState *state = nullptr;

    QUrlQuery query() const;
    QString queryValue(const QString &name) const; // fully decoded
    QJsonObject jsonBody() const; // {} when the body is not a JSON object
};
