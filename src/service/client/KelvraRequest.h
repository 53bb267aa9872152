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
    // A write whose success must be readable: a success body that is neither empty nor a JSON
    // object (a proxy's page, a cut-off answer) leaves its outcome unconfirmed.
    bool confirmsAnswer = false;

    bool isWrite() const { return method != "GET"; }
};
