/*
 * Builds the JSON body of a staff change; staffId is not written into it.
 */
#include "StaffUpdate.h"

#include <QJsonObject>
#include <QJsonValue>

QJsonObject StaffUpdate::toJson() const
{
    QJsonObject body;
    // Presence is tested, not value, so an allowed of false is still sent.
    if (allowed)
        body.insert(QStringLiteral("allowed"), *allowed);
    body.insert(QStringLiteral("title"), title);
    if (loginEmail)
        body.insert(QStringLiteral("loginEmail"), *loginEmail);
    if (permissions)
        body.insert(QStringLiteral("permissions"), permissions->jsonObject());
    body.insert(QStringLiteral("departmentId"),
                departmentId ? QJsonValue(*departmentId) : QJsonValue(QJsonValue::Null));
    return body;
}
