#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "ListEdits.h"
#include "TaskFolder.h"
#include "TaskRows.h"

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
    // How today's rows changed, for readers that follow them without keeping a copy.
    const ListEdits &todayEdits() const { return m_todayEdits; }

    // The derived lists and the id indexes were made for the store's tasks as they are.
    bool isCurrent() const;
    // Whether the store's tasks at `positions` can be replaced by `next` (same ids, in that
    // order) and the derived lists follow by folding again only the groups those tasks leave
    // and join: the lists were made for the tasks as they are, on this day and in this locale,
    // and no task is a parent of another or has one (its change would reach other tasks).
    bool canTakeChanges(const QList<qsizetype> &positions, const QList<TodayTask> &next) const;
    // Replaces those tasks and updates every derived list for them alone; the caller checked
    // canTakeChanges and made the change known (revision, change signal) beforehand.
    void takeChanges(const QList<qsizetype> &positions, const QList<TodayTask> &next);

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

    // Per task: whether the own and browseable lists hold it, and whether a fold of the whole
    // list, of the own or of the browseable tasks leaves it out as a parent.
    enum Flag : quint8 {
        Own = 1,
        Browseable = 2,
        LeftOutOfAll = 4,
        LeftOutOfOwn = 8,
        LeftOutOfBrowseable = 16,
    };
    // A work item the account holds as assignee or, in review, as owner.
    bool isAccountItem(const TodayTask &item, const QHash<QString, QString> &canonical) const;
    // `rows` (folded, in key order) less their work items of the `ended` projects, folded again
    // as a fold of the remaining items would make them.
    TaskRows withoutEndedItems(const TaskRows &rows, const QList<AccountProject> &ended) const;
    // Today's rows of the given fold keys made again from the own rows.
    void takeTodayRows(const QSet<QString> &keys);
    // Today's rows become `rows`; the span between the first and the last row that differ is
    // logged as one splice.
    void setTodayRows(TaskRows rows);
    bool isBrowseable(const TodayTask &task, bool own,
                      const QList<const AccountProject *> &produced) const;
    QList<const AccountProject *> producedProjects() const;
    // The positions of the group `key` that a fold of the tasks with `flag` (none: all) holds.
    QList<qsizetype> membersOf(const QString &key, quint8 flag, quint8 leftOut) const;
    // Sets, inserts or removes the row `key` of key-ordered rows, logging the change in `edits`
    // when given; true when the rows moved. The row put is the base's row at `basePosition`
    // when that is not negative, else `row`.
    static bool putRow(TaskRows &rows, const QString &key, qsizetype basePosition,
                       const std::optional<TodayTask> &row, ListEdits *edits = nullptr);
    // The rows of `keys` that are base rows become rows of their own (copies).
    static void ownRowsOf(TaskRows &rows, const QSet<QString> &keys);

    SessionStore &m_store;
    // What the last rebuild worked out, kept for folding single groups again (the tasks' keys
    // and their order by key, the parents); valid while the store's task revision is
    // `m_keptRevision`.
    bool m_kept = false;
    quint64 m_keptRevision = 0;
    TaskFolder::Groups m_groups;
    QList<quint8> m_flags;
    QSet<QString> m_parentIds;
    // The day and locale the store's folded rows were made on; rows of the same day and locale
    // are taken again for groups whose members did not change.
    QString m_foldedDay;
    QString m_foldedLocale;
    ListEdits m_todayEdits;
};
