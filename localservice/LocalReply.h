#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// What a route answers: a status and a body.
struct LocalReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";

    static LocalReply json(const QJsonObject &object, int status = 200);
    static LocalReply error(int status, const QString &message);
};
