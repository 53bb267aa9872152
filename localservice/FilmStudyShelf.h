#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

class ServiceState;
class StateReader;

// The film studies of the local service in wire form, without the per-viewer "canEdit".
// Deleted studies are kept by id so that a restore with their version brings them back.
class FilmStudyShelf
{
public:
    void clear();
    QJsonObject toJson() const;
    void restore(const StateReader &saved);
    // A dozen studies by six members over the last two months.
    void seedSample(const ServiceState &state, const QDateTime &now);

    QList<QJsonObject> studies() const; // newest first
    QJsonObject study(const QString &id) const; // empty when not live
    QJsonObject deletedStudy(const QString &id) const; // empty when not deleted
    void put(const QJsonObject &study); // inserts or replaces a live study
    // Moves a live study to the deleted ones and raises its version; the deleted record.
    QJsonObject remove(const QString &id);
    // Brings a deleted study back and raises its version; the live record.
    QJsonObject restore(const QString &id);

    QString nextId();
    // The study a request id created, so that a resent create gives the same record.
    QString studyForRequest(const QString &requestId) const;
    void rememberRequest(const QString &requestId, const QString &studyId);

private:
    QList<QJsonObject> m_live;
    QHash<QString, QJsonObject> m_deleted;
    QHash<QString, QString> m_requests;
    int m_next = 1;
};
