#pragma once

#include <QString>

class QJsonObject;

// A code for an e-mail change: "old" to the current address, "new" to the one asked for (with
// the old address's code).
struct ProfileEmailCodeRequest
{
    QString purpose;
    QString email;
    QString oldCode;

    QJsonObject toJson() const;
};
