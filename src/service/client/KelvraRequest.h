#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// One request of the business API as built by a request form, before it is sent.
struct KelvraRequest
{
    QByteArray method = "GET";
    // Relative path under the base URL, ids already encoded as segments.
    QString path;
    QList<QPair<QString, QString>> query;
    std::optional<QString> token;
    std::optional<QByteArray> jsonBody;
    int timeoutSeconds = 20;
    // A request sent as a write whose answer is what it reads (a sign-in step, a lookup): an
    // answer that cannot be read fails it as a read fails.
    bool readsAnswer = false;

    bool isWrite() const { return method != "GET"; }
    // Whether the call reads its answer rather than only confirming with it.
    bool isRead() const { return !isWrite() || readsAnswer; }
};
