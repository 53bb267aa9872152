/*
 * Reads the query and the JSON body out of the recorded request, parsing anew on each call.
 */
#include "LocalCall.h"

#include <QJsonDocument>

QUrlQuery LocalCall::query() const
{
    return QUrlQuery(request.query);
}

QString LocalCall::queryValue(const QString &name) const
{
    return query().queryItemValue(name, QUrl::FullyDecoded);
}

QJsonObject LocalCall::jsonBody() const
{
    return QJsonDocument::fromJson(request.body).object();
}
