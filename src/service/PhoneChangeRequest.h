#pragma once

#include <QString>

class QJsonObject;

// Moving the account to another number: each number with the code sent to it.
struct PhoneChangeRequest
{
    QString oldPhone;
    QString oldCode;
    QString phone;
    QString code;

    QJsonObject toJson() const;
};
