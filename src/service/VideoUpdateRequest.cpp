/*
 * Writes the fields that are set into a JSON body; presence alone decides, so a gift of false is
 * still sent, as "否".
 */
#include "VideoUpdateRequest.h"

#include <QJsonObject>

#include <cmath>

qint64 VideoUpdateRequest::wholeMilliseconds(double milliseconds)
{
    // 2.5 gives 3 and -2.5 gives -3.
    return qint64(std::round(milliseconds));
}

QJsonObject VideoUpdateRequest::toJson() const
{
    QJsonObject body;
    if (gift)
        body.insert(QLatin1String("gift"), *gift ? QStringLiteral("是") : QStringLiteral("否"));
    if (url)
        body.insert(QLatin1String("url"), *url);
    if (publishedAt) {
        body.insert(QLatin1String("publishedAt"),
                    wholeMilliseconds(double(publishedAt->toMSecsSinceEpoch())));
    }
    return body;
}
