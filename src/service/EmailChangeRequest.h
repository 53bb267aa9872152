#pragma once

#include <QString>

class QJsonObject;

// The account's new e-mail address, proven by the codes sent to the new and the old address.
struct EmailChangeRequest
{
    QString email;
    QString code;
    QString oldEmail;
    QString oldCode;

    QJsonObject toJson() const;
};
