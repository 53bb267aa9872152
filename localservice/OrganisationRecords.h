#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class ServiceState;
class StateReader;

// Customers, invitations by phone and the customers and projects moved to the trash, in wire
// form. Projects themselves live in ServiceState; a trashed one is kept here until restored.
class OrganisationRecords
{
public:
    void clear();
    QJsonObject toJson() const;
    void restore(const StateReader &saved);
    // Customers of the sample projects, one of them without projects, and one open invitation.
    void seedSample(const ServiceState &state);

    QList<QJsonObject> customers() const { return m_customers; }
    QJsonObject customer(const QString &id) const; // empty when unknown
    void putCustomer(const QJsonObject &customer); // inserts or replaces by "id"
    // Moves a customer to the trash; false when there is none with that id.
    bool moveCustomerToTrash(const QString &id, qint64 deletedAt, const QJsonObject &deletedBy);
    // Keeps a project taken out of the live list.
    void putTrashedProject(const QJsonObject &project, qint64 deletedAt,
                           const QJsonObject &deletedBy);
    // Keeps any other record taken out of its list under its kind (e.g. "video").
    void putTrashedRecord(const QString &kind, const QJsonObject &record, qint64 deletedAt,
                          const QJsonObject &deletedBy);
    // Trash entries as the trash read lists them ("kind" "customer" or "project").
    QList<QJsonObject> trashEntries() const;
    // Takes a trashed record out: its kind and record; absent when unknown. A customer goes back
    // to the list; a project is for the caller to put back.
    std::optional<std::pair<QString, QJsonObject>> takeFromTrash(const QString &id);

    // Removes a trashed record for good; false when unknown.
    bool purgeFromTrash(const QString &id);
    QList<QJsonObject> invites() const { return m_invites; }
    void putInvite(const QJsonObject &invite); // inserts or replaces by "code"
    bool removeInvite(const QString &code);

    // A fresh id or code: prefix + a running number.
    QString nextId(const QString &prefix);

private:
    struct Trashed
    {
        QString kind;
        QJsonObject record;
        qint64 deletedAt = 0;
        QJsonObject deletedBy; // person: "id", "name", "avatarUrl"
    };

    QList<QJsonObject> m_customers;
    QList<QJsonObject> m_invites;
    QList<Trashed> m_trash;
    qint64 m_nextNumber = 1;
};
