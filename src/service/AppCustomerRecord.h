#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QJsonObject;
class QJsonValue;

// A customer of the organisation.
struct AppCustomerRecord
{
    QString id;
    QString name;
    QString kind;
    QString phone;
    QStringList projectIds;
    QStringList projects;

    // Absent unless "id" is a string and "name" a string that is not blank; the name is trimmed.
    static std::optional<AppCustomerRecord> fromJson(const QJsonObject &json);
    // The readable records of an array of objects, in order; anything else gives none.
    static QList<AppCustomerRecord> list(const QJsonValue &json);

    bool operator==(const AppCustomerRecord &other) const = default;
};
