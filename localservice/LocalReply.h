#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// What a route answers: a status and a body.
struct LocalReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers {}; // besides Content-Type and Content-Length

    static LocalReply json(const QJsonObject &object, int status = 200);
    static LocalReply error(int status, const QString &message);
};
