#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

class QJsonObject;

// The body of a publish record update: only the fields that changed. The link is sent as given
// (the caller trims it); the publish time as milliseconds since the epoch, halves rounded away
// from zero.
struct VideoUpdateRequest
{
    std::optional<bool> gift;
    std::optional<QString> url;
    std::optional<QDateTime> publishedAt;

    bool isEmpty() const { return !gift && !url && !publishedAt; }
    QJsonObject toJson() const;
    // A time in milliseconds since 1970, fractions allowed, rounded to the nearest integer with
    // halves away from zero.
    static qint64 wholeMilliseconds(double milliseconds);
};
