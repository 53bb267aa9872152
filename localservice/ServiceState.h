#pragma once

#include "AccountRegistry.h"
#include "FilmStudyShelf.h"
#include "FinanceLedger.h"
#include "LocalClock.h"
#include "OrganisationRecords.h"
#include "TaskHistory.h"
#include "TaskTrash.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>
#include <optional>

// The in-memory data of the local service. Records are kept in their wire form (JSON objects),
// so routes answer them as they are and tests change them with plain keys.
//
// Every task change raises the task cursor; every change at all raises the collaboration stamp,
// so the next app/tasks or app/collab read sees it.
class ServiceState
{
public:
    ServiceState();

    LocalClock &clock() { return m_clock; }
    const LocalClock &clock() const { return m_clock; }

    // Empties everything and seeds the sample organisation around the clock's now.
    void reset();
    void clear();

    // The whole state in a saved form, and back. The clock is not part of it. A saved form of
    // another shape changes nothing and gives the part that could not be read.
    static constexpr int savedFormat = 1;
    QJsonObject toJson() const;
    std::optional<QString> restore(const QJsonObject &saved);

    // Sessions: bearer token -> member id.
    void addSession(const QString &token, const QString &memberId);
    void removeSession(const QString &token);
    QString memberForToken(const QString &token) const; // empty when unknown
    void removeSessionsOf(const QString &memberId);

    // Sign-in credentials, accounts outside the organisation, push devices.
    AccountRegistry &accounts() { return m_accounts; }
    const AccountRegistry &accounts() const { return m_accounts; }

    // Members: staff objects keyed by "openId"; left members stay with "left": true.
    void putMember(const QJsonObject &member);
    QJsonObject member(const QString &id) const;
    QList<QJsonObject> members() const; // current members, in insertion order
    QList<QJsonObject> leftMembers() const;
    QJsonObject person(const QString &memberId) const; // a person object as tasks carry it
    // The "viewer" of app/me; for an account outside the organisation, from the registry.
    QJsonObject viewer(const QString &memberId) const;

    QJsonObject company() const { return m_company; }
    void setCompany(const QJsonObject &company);
    QList<QJsonObject> departments() const { return m_departments; }
    void setDepartments(const QList<QJsonObject> &departments);

    // Tasks. The live list holds the tasks in work; a task that is completed or terminated
    // lives in the archive, which every app/tasks read sends as "archiveItems".
    //
    // putTask inserts or replaces the live record as given; fileTask puts a record where it
    // belongs, the archive when it is finished. updateTask merges keys into a live task and
    // raises its "version"; a change that finishes the task moves it to the archive.
    void putTask(const QJsonObject &task);
    void fileTask(const QJsonObject &task);
    bool updateTask(const QString &id, const QJsonObject &changes);
    bool removeTask(const QString &id);
    bool archiveTask(const QString &id); // moves a live task to the archive
    static bool isFinished(const QJsonObject &task);
    QJsonObject task(const QString &id) const; // a live task; empty when there is none
    QJsonObject archivedTask(const QString &id) const; // empty when the archive has none
    QList<QJsonObject> tasks() const;
    QList<QJsonObject> tasksChangedSince(qint64 cursor) const;
    // Live tasks in their order, starting after the one with sequence `afterSequence`.
    QList<QJsonObject> taskPage(qint64 afterSequence, int size, qint64 *lastSequence,
                                bool *hasMore) const;
    qint64 taskSequence(const QString &id) const;
    QList<QJsonObject> archivedTasks() const;
    void putArchivedTask(const QJsonObject &task);
    // Takes a task out of the archive; absent when it is not there.
    std::optional<QJsonObject> takeArchivedTask(const QString &id);

    // Trashed tasks and the task history; routes raise the cursor through the task calls.
    TaskTrash &taskTrash() { return m_taskTrash; }
    const TaskTrash &taskTrash() const { return m_taskTrash; }
    TaskHistory &taskHistory() { return m_taskHistory; }
    const TaskHistory &taskHistory() const { return m_taskHistory; }

    qint64 taskCursor() const { return m_taskCursor; }
    // Another organisation's cursors go on from this one's, as the service's do across restarts.
    void continueCursorFrom(const ServiceState &other) { m_taskCursor = other.m_taskCursor; }
    qint64 collabStamp() const { return m_collabStamp; }
    void bumpCollabStamp();

    int taskPageSize() const { return m_taskPageSize; }
    void setTaskPageSize(int size);

    QList<QJsonObject> screenNotices() const { return m_screenNotices; }
    void setScreenNotices(const QList<QJsonObject> &notices);

    // Projects: records without the figures the service computes when it answers.
    void putProject(const QJsonObject &project);
    bool updateProject(const QString &id, const QJsonObject &changes);
    bool removeProject(const QString &id);
    QJsonObject project(const QString &id) const;
    QList<QJsonObject> projects() const;
    QJsonObject projectOptions() const { return m_projectOptions; }
    void setProjectOptions(const QJsonObject &options);
    bool projectsUnavailable() const { return m_projectsUnavailable; }
    void setProjectsUnavailable(bool unavailable) { m_projectsUnavailable = unavailable; }

    // The "capabilities" of app/me.
    bool trashCapability() const { return m_trashCapability; }
    void setTrashCapability(bool enabled) { m_trashCapability = enabled; }
    QJsonArray capabilities() const;

    // Film studies and the finance ledger; routes bump the collaboration stamp on changes.
    FilmStudyShelf &filmStudies() { return m_filmStudies; }
    const FilmStudyShelf &filmStudies() const { return m_filmStudies; }
    FinanceLedger &finance() { return m_finance; }
    const FinanceLedger &finance() const { return m_finance; }

    // Customers, invitations, and trashed customers and projects.
    OrganisationRecords &organisation() { return m_organisation; }
    const OrganisationRecords &organisation() const { return m_organisation; }

private:
    struct StoredTask
    {
        QJsonObject record;
        qint64 sequence = 0;
        qint64 changedAt = 0;
    };

    void taskChanged();
    static void upsert(QList<QJsonObject> &list, const QString &key, const QJsonObject &object);
    static int indexOf(const QList<QJsonObject> &list, const QString &key, const QString &id);

    LocalClock m_clock;
    QHash<QString, QString> m_sessions;
    AccountRegistry m_accounts;
    QList<QJsonObject> m_members;
    QJsonObject m_company;
    QList<QJsonObject> m_departments;
    QHash<QString, StoredTask> m_tasks;
    QMap<qint64, QString> m_taskOrder; // sequence -> id
    qint64 m_nextSequence = 1;
    QList<QJsonObject> m_archivedTasks;
    TaskTrash m_taskTrash;
    TaskHistory m_taskHistory;
    QList<QJsonObject> m_screenNotices;
    QList<QJsonObject> m_projects;
    QJsonObject m_projectOptions;
    qint64 m_taskCursor = 0;
    qint64 m_collabStamp = 1;
    int m_taskPageSize = 20;
    bool m_projectsUnavailable = false;
    bool m_trashCapability = true;
    FilmStudyShelf m_filmStudies;
    FinanceLedger m_finance;
    OrganisationRecords m_organisation;
};
