#pragma once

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
    SessionStore &m_store;
};
