#pragma once

#include <QList>
#include <QString>

#include <optional>

class QJsonObject;
class QJsonValue;

// An invitation by phone, or the organisation's join code as an invitation.
struct AppInvite
{
    QString code;
    QString phone;
    QString name;
    QString email;
    bool joined = false;

    // Absent when both the code and the e-mail are empty.
    static std::optional<AppInvite> fromJson(const QJsonObject &json);
    // The readable invitations of an array of objects, in order; anything else gives none.
    static QList<AppInvite> list(const QJsonValue &json);

    bool operator==(const AppInvite &other) const = default;
};
