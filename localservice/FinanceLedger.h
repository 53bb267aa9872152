#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class ServiceState;
class StateReader;

// The finance ledger of the local service: records in wire form with integer cents, the
// category list, and the records moved to the trash.
class FinanceLedger
{
public:
    void clear();
    QJsonObject toJson() const;
    void restore(const StateReader &saved);
    // About two dozen records over the last fourteen months: income and expense, open and
    // settled, linked to projects and tasks, some allocated over months, and planned instalments.
    void seedSample(const ServiceState &state, const QDateTime &now);

    QList<QJsonObject> records() const; // newest first by "occurredOn"
    QJsonObject record(const QString &id) const; // empty when not in the ledger
    void put(const QJsonObject &record); // inserts or replaces

    // Moves a record to the trash; false when it is not in the ledger.
    bool moveToTrash(const QString &id, qint64 deletedAt, const QJsonObject &deletedBy);
    // Trash entries as the trash read lists them ("kind" "receipt").
    QList<QJsonObject> trashEntries() const;
    bool restoreFromTrash(const QString &id);
    bool purge(const QString &id);

    QStringList categories() const { return m_categories; }
    void addCategory(const QString &name); // once; order kept

    // Whether the ledger read reports allocation over months as supported.
    bool allocationSupported() const { return m_allocationSupported; }
    void setAllocationSupported(bool supported) { m_allocationSupported = supported; }

    QString nextId();
    QString nextNumber(const QDateTime &at); // for the id nextId() gave last
    QString recordForRequest(const QString &requestId) const;
    void rememberRequest(const QString &requestId, const QString &recordId);

private:
    struct TrashedRecord
    {
        QJsonObject record;
        qint64 deletedAt = 0;
        QJsonObject deletedBy; // person: "id", "name", "avatarUrl"
    };

    QList<QJsonObject> m_records;
    QList<TrashedRecord> m_trash;
    QStringList m_categories;
    QHash<QString, QString> m_requests;
    bool m_allocationSupported = true;
    int m_next = 1;
};
