#pragma once

#include "KelvraAccount.h"
#include "KelvraPerson.h"
#include "ProjectOptions.h"
#include "TaskCaches.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <optional>

#include <QCoro/QCoroTask>

class ProjectTaskGroups;
class SessionStore;
class StoreContext;
struct AccountProject;
struct TodayTask;

// The people directory and what it fills in: names and avatars of tasks and projects, departed
// staff hidden, and the projects decorated with their tasks' people and option names.
class SessionDirectory
{
public:
    explicit SessionDirectory(StoreContext &context);

    // The people still employed, every profile read (the departed too), and the departed.
    const QList<KelvraPerson> &people() const { return m_directoryPeople; }
    const QList<KelvraPerson> &profiles() const { return m_directoryProfiles; }
    const QSet<QString> &departedIds() const { return m_departedIds; }
    const QSet<QString> &departedNames() const { return m_departedNames; }
    // Counts the directory reloads the collaboration stamp asked for; pages reload after it.
    qint64 generation() const { return m_directoryGeneration; }
    void advanceGeneration();
    void clear();

    QCoro::Task<bool> reloadDirectory(QString token);
    // `tasksFilled`: the store's tasks were filled from these very people already (beside the
    // GUI thread), so only the archive, the projects and the account are.
    void applyDirectoryPeople(const QList<KelvraPerson> &people, bool tasksFilled = false);
    // The store's tasks at `revision` were changed into those it holds now, each changed one
    // filled from the directory's people: when the tasks were filled from them at `revision`,
    // they still are, and applying the same people again fills none.
    void keepTasksFilled(quint64 revision);

    QList<AccountProject> decorateProjects(const QList<AccountProject> &projects,
                                           const QList<TodayTask> &openFolded,
                                           const QList<TodayTask> &allFolded) const;
    QList<AccountProject> decorateProjects(QList<AccountProject> projects,
                                           const ProjectTaskGroups &groups) const;
    // What a decoration reads beside the projects and their tasks; equal inputs decorate
    // alike, so a decoration made beside the GUI thread stands while they are the store's.
    struct Decoration
    {
        QList<KelvraPerson> people;
        QSet<QString> departedIds;
        QSet<QString> departedNames;
        std::optional<KelvraAccount> account;
        ProjectOptions options;

        bool operator==(const Decoration &other) const = default;
    };
    Decoration decoration() const;
    // Reads only its arguments, so any thread may.
    static QList<AccountProject> decorateProjects(QList<AccountProject> projects,
                                                  const ProjectTaskGroups &groups,
                                                  const Decoration &decoration);
    // What the store's project lists and account become once `people` are applied to them, as
    // applyDirectoryPeople makes them; read only their arguments, so any thread may. None when
    // `people` give no directory (applyDirectoryPeople then changes nothing).
    struct PeopleApplied
    {
        QList<AccountProject> remote;
        QList<AccountProject> catalog;
        std::optional<KelvraAccount> account;
    };
    static std::optional<PeopleApplied>
    peopleApplied(const QList<KelvraPerson> &people, const QSet<QString> &departedIds,
                  const QSet<QString> &departedNames, const QList<AccountProject> &remote,
                  const QList<AccountProject> &catalog, std::optional<KelvraAccount> account);
    QCoro::Task<void> reloadProjectMetrics(QString token);
    void applySavedProject(const AccountProject &project);

private:
    // The account session that `token` belongs to is still the store's.
    bool holdsSession(const QString &token) const;
    QList<AccountProject> applyDirectoryToProjects(const QList<AccountProject> &projects,
                                                   const QHash<QString, KelvraPerson> &index,
                                                   const QSet<QString> &employedIds) const;

    // What a directory answer does to the store's tasks and home lists, worked out beside the
    // GUI thread over copies of what it reads.
    struct PreparedPeople;
    QCoro::Task<std::shared_ptr<const PreparedPeople>>
    preparePeople(QList<KelvraPerson> people, QSet<QString> departedIds,
                  QSet<QString> departedNames);
    void applyDirectoryPeople(const QList<KelvraPerson> &people, bool tasksFilled,
                              const PreparedPeople *prepared);
    // The home lists as the store will hold them once its project lists are what `change`
    // makes of them and the directory's people are applied again, made beside the GUI thread;
    // none when the store's lists are not current.
    using ProjectListsChange = std::function<std::pair<QList<AccountProject>, QList<AccountProject>>(
        const QList<AccountProject> &remote, const QList<AccountProject> &catalog)>;
    QCoro::Task<std::shared_ptr<const TaskCaches::PreparedHome>>
    prepareHomeAfter(ProjectListsChange change);
    // A preparation that finds what the home lists read of the store moved on when it is done
    // (a sync or the projects' figures landed meanwhile) is made again, a few times at most,
    // rather than made once more on the GUI thread as it is applied.
    static constexpr int preparationRounds = 3;

    StoreContext &m_context;
    const SessionStore &m_store;
    QList<KelvraPerson> m_directoryPeople;
    QList<KelvraPerson> m_directoryProfiles;
    // The task list's revision after it was last filled, and the people it was filled from.
    std::optional<quint64> m_filledTasksRevision;
    QList<KelvraPerson> m_tasksFilledFrom;
    QSet<QString> m_departedIds;
    QSet<QString> m_departedNames;
    qint64 m_directoryGeneration = 0;
};
