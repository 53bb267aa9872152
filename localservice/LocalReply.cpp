/*
 * Builds replies with compact JSON bodies; an error is an object with a single "message".
 */
#include "LocalReply.h"

#include <QJsonDocument>

LocalReply LocalReply::json(const QJsonObject &object, int status)
{
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json"};
}

LocalReply LocalReply::error(int status, const QString &message)
{
    return json({{"message", message}}, status);
}
