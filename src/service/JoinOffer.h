#pragma once

#include <QList>
#include <QString>

#include <optional>

class QJsonObject;

// An organisation that the person may join.
class JoinOffer
{
public:
    JoinOffer(QString id, QString name, QString ownerName);

    // "id" must be a non-empty string; "name" and "ownerName" are "" unless strings.
    static std::optional<JoinOffer> fromJson(const QJsonObject &json);
    // The offers of the answer's "orgs" (an array of objects, else none), in order.
    static QList<JoinOffer> list(const QJsonObject &answer);

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    QString ownerName() const { return m_ownerName; }

    bool operator==(const JoinOffer &other) const = default;

private:
    QString m_id;
    QString m_name;
    QString m_ownerName;
};
