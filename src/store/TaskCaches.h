#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class SessionStore;
struct AccountProject;
struct TodayTask;

// The lists the pages read, derived from the store's tasks and projects: the folded rows, the
// own and browseable subsets, the home page's projects, today's tasks and their counts. Rebuilt
// whole when the lists they come from change.
class TaskCaches
{
public:
    explicit TaskCaches(SessionStore &store);

    QList<TodayTask> foldTasks(const QList<TodayTask> &tasks, bool split) const;
    void rebuildDerivedCaches();
    void rebuildHomeCaches();
    void recomputeDayCaches();
    QList<AccountProject> mergedHomeProjects() const;

    bool isOwnTask(const TodayTask &task) const;
    bool isProjectProducer(const AccountProject &project) const;
    bool isTaskOfProducedProject(const TodayTask &task) const;
    bool isAccountPerson(const std::optional<QString> &id, const QString &name) const;
    QString directoryCanonicalId(const QString &id) const;
    QString resolveDirectoryName(const QString &text) const;

private:
    // Each id and profile id of the directory to the id of the first person that has it.
    QHash<QString, QString> canonicalIds() const;
    bool isAccountPerson(const std::optional<QString> &id, const QString &name,
                         const QHash<QString, QString> &canonical) const;

    SessionStore &m_store;
    // The day and locale the store's folded rows were made on; rows of the same day and locale
    // are taken again for groups whose members did not change.
    QString m_foldedDay;
    QString m_foldedLocale;
};
