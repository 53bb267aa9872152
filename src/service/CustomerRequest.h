#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QJsonObject;

// The body of a customer create or edit. An edit also sends the linked projects; the phone only
// when the caller sends it.
struct CustomerRequest
{
    QString name;
    QString kind;
    std::optional<QString> phone;
    std::optional<QStringList> projectIds;

    QJsonObject toJson() const;
};
