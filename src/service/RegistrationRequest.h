#pragma once

#include <QString>

class QJsonObject;

// The fields of an account registration, sent as given.
struct RegistrationRequest
{
    QString email;
    QString code;
    QString password;
    QString name;
    QString username;
    QString phone;
    QString phoneCode;

    QJsonObject toJson() const;
};
