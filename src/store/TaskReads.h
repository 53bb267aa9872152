#pragma once

#include "TaskRows.h"
#include "TodayTask.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class ListEdits;
class SessionStore;
class StoreContext;
class TaskCaches;
class TaskIdIndex;
struct AccountProject;
struct ProjectPerson;

// What pages read of the store's tasks: the lists derived from them, lookups by id, the archive
// lists and the checks of one task. Reads the store's current state; lives as long as the store.
class TaskReads
{
public:
    explicit TaskReads(StoreContext &context);

    // The derived lists, rebuilt when the tasks, the projects or the day change.
    const QList<TodayTask> &foldedTasks() const;
    const TaskIdIndex &foldedById() const;
    const TaskIdIndex &remoteById() const;
    // Rows over foldedTasks.
    const TaskRows &ownTasks() const;
    const TaskRows &browseableTasks() const;
    const TaskRows &todayTasks() const;
    // How todayTasks changed from one revision to the next.
    const ListEdits &todayEdits() const;
    const QList<AccountProject> &homeProjects() const;
    const QHash<QString, qint64> &homeTodoCounts() const;
    // The archive's own answer, once one was read.
    const std::optional<QList<TodayTask>> &archiveRemoteTasks() const;

    // Lookups; the folded one groups every task matching one of the ids.
    std::optional<TodayTask> remoteTaskById(const QString &id) const;
    std::optional<TodayTask> foldedTaskById(const QString &id) const;
    std::optional<TodayTask> foldedTask(const QStringList &matchingIds) const;
    QList<TodayTask> boardTasks() const;
    // The board of these browseable rows: the open ones, less those held for dispatch outside
    // review. Reads only its argument.
    static QList<TodayTask> boardOf(const TaskRows &browseable);

    // The archive: the tasks the account may see there, and its two lists.
    QList<TodayTask> archiveTaskList() const;
    QList<TodayTask> completedArchiveTasks() const;
    QList<TodayTask> terminatedArchiveTasks() const;
    // Latest completion first, then the undated, by id descending.
    static bool archiveTaskOrder(const TodayTask &a, const TodayTask &b);

    bool canWorkOnTask(const TodayTask &task) const;
    QList<ProjectPerson> pickablePeople(const QList<ProjectPerson> &extra) const;
    // The project name a notice shows for a task: its own, else a parent's (four levels up at
    // most), else its own plain text, else "无".
    QString resolvedProjectName(const TodayTask &task) const;
    // The same over the store's tasks and known projects as given; reads nothing else, so any
    // thread may.
    static QString resolvedProjectName(const TodayTask &task, const QList<TodayTask> &tasks,
                                       const QList<AccountProject> &known);
    // The projects a notice's name is matched against: the catalogue's, the task choices' and
    // the remote ones, each key once.
    QList<AccountProject> knownProjects() const;

private:
    enum class TaskIndex { Remote, Folded };
    std::optional<TodayTask> taskInIndex(const QString &id, TaskIndex index) const;

    const TaskCaches &taskList() const;

    StoreContext &m_context;
    const SessionStore &m_store;
};
