#pragma once

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QList>
#include <QSet>
#include <QString>

#include "AccountProject.h"
#include "KelvraAccount.h"
#include "KelvraPerson.h"
#include "ListEdits.h"
#include "TaskFolder.h"
#include "TaskIdIndex.h"
#include "TaskRows.h"
#include "TodayTask.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Clock;
class FirstProjectMatch;
class SessionStore;
// A split fold of a task list made beside the GUI thread (TaskCaches::prepareFold).
struct PreparedFold;
class StoreContext;
struct KelvraTaskRecord;

// The task area: the tasks the service sent (the list and the archive's), their revision, and
// the lists the pages read, derived from them and the projects: the folded rows, the own and
// browseable subsets, the home page's projects, today's tasks and their counts. Rebuilt whole
// when the lists they come from change; a change of a few tasks is made where they stand.
class TaskCaches
{
public:
    explicit TaskCaches(StoreContext &context);

    // The tasks as the service sent them, and the archive's (none until read).
    const QList<TodayTask> &remoteTasks() const { return m_remoteTasks; }
    const std::optional<QList<TodayTask>> &archiveTasks() const { return m_archiveRemoteTasks; }
    // Counts every change of the task list.
    quint64 revision() const { return m_taskCacheRevision; }
    const QList<TodayTask> &foldedTasks() const { return m_foldedTasks; }
    const TaskIdIndex &foldedById() const { return m_foldedById; }
    const TaskIdIndex &remoteById() const { return m_remoteById; }
    const TaskRows &ownTasks() const { return m_ownTasksCache; }
    const TaskRows &browseableTasks() const { return m_browseableCache; }
    const QList<AccountProject> &homeProjects() const { return m_homeProjectsCache; }
    const TaskRows &todayTasks() const { return m_todayTasksCache; }
    const QHash<QString, qint64> &homeTodoCounts() const { return m_homeTodoCountCache; }

    // The list replaced, or changed where it stands: the revision moves and the derived lists
    // are made again (at the end of a fold update when one is open).
    void setRemoteTasks(QList<TodayTask> tasks);
    void tasksDidChange();
    // Each held task changed in place by `change`, then the list's change made known.
    void changeTasks(const std::function<void(TodayTask &)> &change);
    // The list handed over, its id index let go (the caller sets a list again).
    QList<TodayTask> takeRemoteTasks();
    void setArchiveTasks(const std::optional<QList<TodayTask>> &tasks);
    // Each archived task changed in place by `change`.
    void changeArchiveTasks(const std::function<void(TodayTask &)> &change);
    void clear();
    // Rebuilds asked for between these two wait for the end of the outermost one.
    void beginFoldUpdate();
    void endFoldUpdate();
    void rebuildOrDefer();

    // A merge of changed tasks, or a removal, made beside the GUI thread for the store's tasks
    // at `revision`: the list it makes, with that list's fold and home lists.
    struct PreparedMerge
    {
        quint64 revision = 0;
        QHash<QString, TodayTask> changed;
        QStringList order;
        // The positions a removal took out (none for a merge).
        QList<qsizetype> removed;
        // What the list was linked with.
        QList<AccountProject> projects;
        std::optional<KelvraAccount> account;
        QList<TodayTask> tasks;
        std::shared_ptr<PreparedFold> fold;
    };
    // Task records into the list: converted against the stored task of the same id, merged in
    // place, new ids after the known ones, linked to the projects and given the account's face.
    // A merge prepared for them is taken while the store's tasks are those it read.
    void applyTaskRecords(const QList<KelvraTaskRecord> &records,
                          const PreparedMerge *prepared = nullptr);
    void applyCompletionReply(const KelvraTaskRecord &completed,
                              const QList<KelvraTaskRecord> &followUps,
                              const PreparedMerge *prepared = nullptr);
    void storeMergedTasks(const QHash<QString, TodayTask> &changed, const QStringList &order,
                          const PreparedMerge *prepared = nullptr);
    // The merge the same apply would make, made beside the GUI thread when it would fold the
    // whole list again (the change cannot be taken where it stands); null when it would not.
    // Reads the store when called, nothing of it after.
    QCoro::Task<std::shared_ptr<const PreparedMerge>>
    prepareTaskRecords(const QList<KelvraTaskRecord> &records) const;
    QCoro::Task<std::shared_ptr<const PreparedMerge>>
    prepareCompletionReply(const KelvraTaskRecord &completed,
                           const QList<KelvraTaskRecord> &followUps) const;
    // Held tasks changed alone, where they stand, and new ones after them (in `order`, as the
    // merge places them), their derived rows alone made again.
    bool storeChangedInPlace(const QHash<QString, TodayTask> &changed, const QStringList &order);
    // The held tasks `matches` names, each changed by `change` and stored where it stands; the
    // list itself is never copied. False when none matched. A merge prepared for the same
    // change is taken as storeMergedTasks takes it.
    bool patchTasks(const std::function<bool(const TodayTask &)> &matches,
                    const std::function<void(TodayTask &)> &change,
                    const PreparedMerge *prepared = nullptr);
    // The merge that patchTasks would make, prepared as prepareTaskRecords prepares one; the
    // functions run before it returns, nothing of them after.
    QCoro::Task<std::shared_ptr<const PreparedMerge>>
    preparePatch(const std::function<bool(const TodayTask &)> &matches,
                 const std::function<void(TodayTask &)> &change) const;
    // The held tasks `removed` names taken out, with the archive's; false when none was held.
    // A removal prepared for the same tasks is taken as storeMergedTasks takes a merge.
    bool removeTasks(const std::function<bool(const TodayTask &)> &removed,
                     const PreparedMerge *prepared = nullptr);
    // The list removeTasks would leave, with its fold and home lists, made beside the GUI thread;
    // null when nothing held would go. `removed` runs before it returns, nothing of it after.
    QCoro::Task<std::shared_ptr<const PreparedMerge>>
    prepareRemoval(const std::function<bool(const TodayTask &)> &removed) const;
    bool removeArchivedTasks(const std::function<bool(const TodayTask &)> &removed);

    QList<TodayTask> foldTasks(const QList<TodayTask> &tasks, bool split) const;
    // A split fold of a task list made beside the GUI thread; reads only its arguments.
    // `earlier` is earlierFold() of the same day and locale.
    static std::shared_ptr<PreparedFold> prepareFold(QList<TodayTask> tasks, const QDateTime &now,
                                                     const QLocale &locale,
                                                     const QList<TodayTask> &earlier);
    // The folded rows a fold on `day` in `locale` may take again (none on another day).
    QList<TodayTask> earlierFold(const QString &day, const QLocale &locale) const;
    // The next rebuild takes `fold` in place of folding when the tasks it was made of are the
    // store's tasks then, on the same day and in the same locale; else it folds anew.
    void offerFold(std::shared_ptr<PreparedFold> fold);
    void rebuildDerivedCaches();
    void rebuildHomeCaches();
    void recomputeDayCaches();

    // What the home lists are made of: the store's tasks and own rows, its project lists, the
    // directory's people, the account, the day and the language. Equal inputs make equal lists.
    struct HomeListInputs
    {
        QList<TodayTask> tasks;
        TaskRows own;
        QList<AccountProject> remote;
        QList<AccountProject> catalog;
        QList<KelvraPerson> people;
        std::optional<KelvraAccount> account;
        QString day;
        QString language;

        bool operator==(const HomeListInputs &other) const;
    };
    struct HomeLists
    {
        QList<AccountProject> projects;
        QList<AccountProject> ended;
        TaskRows today;
        QHash<QString, qint64> todoCounts;
    };
    // Reads only its arguments, so any thread may; `clock` is on `inputs.day`.
    static HomeLists buildHomeLists(const HomeListInputs &inputs, const Clock &clock,
                                    const QLocale &locale);
    // Home lists made beside the GUI thread, with what they were made of.
    struct PreparedHome
    {
        HomeListInputs inputs;
        HomeLists lists;
    };
    static std::shared_ptr<const PreparedHome> prepareHome(HomeListInputs inputs,
                                                           const Clock &clock,
                                                           const QLocale &locale);
    // The next rebuild of the home lists takes `home` when it was made of what the store then
    // holds; else it makes them anew.
    void offerHomeLists(std::shared_ptr<const PreparedHome> home);
    // A prepared fold's own rows for `account`, and the home lists over them as the store will
    // hold them once the projects, people and account given are its; made beside the GUI thread.
    static void prepareHomeLists(PreparedFold &fold, const std::optional<KelvraAccount> &account,
                                 QList<AccountProject> remote, QList<AccountProject> catalog,
                                 QList<KelvraPerson> people);
    QList<AccountProject> mergedHomeProjects() const;
    // How today's rows changed, for readers that follow them without keeping a copy.
    const ListEdits &todayEdits() const { return m_todayEdits; }

    // What the home lists read of the store: the task revision (the tasks and own rows) and
    // the rest of their inputs. Lists made over the same key are the same lists.
    struct HomeListKey
    {
        quint64 revision = 0;
        QList<AccountProject> remote;
        QList<AccountProject> catalog;
        QList<KelvraPerson> people;
        std::optional<KelvraAccount> account;
        QString day;
        QString language;

        bool operator==(const HomeListKey &other) const;
    };
    // The key of the store as it is now.
    HomeListKey homeListKey() const;

    // The derived lists and the id indexes were made for the store's tasks as they are.
    bool isCurrent() const;
    // Whether the store's tasks at `positions` can be replaced by `next` (same ids, in that
    // order), `added` (ids the store does not hold, each once) put after the last, and the
    // derived lists follow by folding again only the groups those tasks leave and join: the
    // lists were made for the tasks as they are, on this day and in this locale, and no task
    // is a parent of another or has one (its change would reach other tasks).
    bool canTakeChanges(const QList<qsizetype> &positions, const QList<TodayTask> &next,
                        const QList<TodayTask> &added = {}) const;
    // Replaces those tasks, appends the added ones and updates every derived list for them
    // alone, the change made known (revision, change signal); the caller checked canTakeChanges.
    void takeChanges(const QList<qsizetype> &positions, const QList<TodayTask> &next,
                     const QList<TodayTask> &added = {});

    bool isOwnTask(const TodayTask &task) const;
    bool isProjectProducer(const AccountProject &project) const;
    // The tasks of `tasks` that are the account's own or belong to a project it produces, in
    // their order (the projects indexed once for the whole list).
    QList<TodayTask> ownOrOfProducedProjects(const QList<TodayTask> &tasks) const;
    bool isAccountPerson(const std::optional<QString> &id, const QString &name) const;
    QString directoryCanonicalId(const QString &id) const;
    QString resolveDirectoryName(const QString &text) const;

private:
    // The held tasks `matches` names, each changed by `change`, by id (the first of each id).
    QHash<QString, TodayTask> patchedTasks(const std::function<bool(const TodayTask &)> &matches,
                                           const std::function<void(TodayTask &)> &change) const;
    // Records converted against the latest value of their ids, in the order their new ids take.
    void convertRecords(const KelvraTaskRecord *completed, const QList<KelvraTaskRecord> &records,
                        QHash<QString, TodayTask> &changed, QStringList &order) const;
    QCoro::Task<std::shared_ptr<const PreparedMerge>>
    prepareMerge(QHash<QString, TodayTask> changed, QStringList order) const;
    // The held tasks' positions `removed` names, in order.
    QList<qsizetype> removedPositions(const std::function<bool(const TodayTask &)> &removed) const;
    // Whether a prepared merge or removal was made of the store's tasks as they are, linked
    // with its projects and account as they are.
    bool takesPrepared(const PreparedMerge *prepared) const;
    // `prepared` given, beside the GUI thread, the list `makeTasks` makes (of what it holds and
    // the projects and account the store has now), with the list's fold and home lists.
    using ListMaker = std::function<QList<TodayTask>(const QList<AccountProject> &projects,
                                                     const KelvraAccount *account)>;
    QCoro::Task<std::shared_ptr<const PreparedMerge>>
    prepareList(std::shared_ptr<PreparedMerge> prepared, ListMaker makeTasks) const;
    // `current` with `changed` merged in as storeMergedTasks merges it; reads only its arguments.
    static QList<TodayTask> mergedTaskList(QList<TodayTask> current,
                                           const QHash<QString, TodayTask> &changed,
                                           const QStringList &order,
                                           const QList<AccountProject> &projects,
                                           const KelvraAccount *account);
    // A change storeChangedInPlace can take: the held tasks' positions and new values, and the
    // new tasks after them.
    struct InPlaceChange
    {
        QList<qsizetype> positions;
        QList<TodayTask> next;
        QList<TodayTask> appended;
    };
    std::optional<InPlaceChange> inPlaceChange(const QHash<QString, TodayTask> &changed,
                                               const QStringList &order) const;
    // Each id and profile id of the directory to the id of the first person that has it.
    QHash<QString, QString> canonicalIds() const;
    // Whether an id (or, without one, a name) is the account's person, the directory read
    // through `canonical`; the account's side is worked out once for a pass over many.
    class AccountPersonMatch
    {
    public:
        AccountPersonMatch(const std::optional<KelvraAccount> &account,
                           const QHash<QString, QString> &canonical);
        bool operator()(const std::optional<QString> &id, const QString &name) const;

    private:
        const QHash<QString, QString> &m_canonical;
        bool m_signedIn = false;
        QString m_accountId;
        QString m_name;
    };

    // Per task: whether the own and browseable lists hold it, and whether a fold of the whole
    // list, of the own or of the browseable tasks leaves it out as a parent.
    enum Flag : quint8 {
        Own = 1,
        Browseable = 2,
        LeftOutOfAll = 4,
        LeftOutOfOwn = 8,
        LeftOutOfBrowseable = 16,
    };
    // The positions among `positions` (every task when null) of the tasks a fold of those tasks
    // alone leaves out as parents; `parents`, when given, takes the parents they name.
    static QList<qsizetype> leftOutParents(const QList<TodayTask> &tasks,
                                           const QList<qsizetype> *positions,
                                           QSet<QString> *parents = nullptr);
    // A work item the account holds as assignee or, in review, as owner.
    static bool isAccountItem(const TodayTask &item, const AccountPersonMatch &isAccount);
    static bool isOwnTask(const TodayTask &task, const KelvraAccount *account);
    static QHash<QString, QString> canonicalIds(const QList<KelvraPerson> &people);
    // The catalogue's projects, then the remote ones it lacks, each with the remote copy's
    // producer and cooperation status.
    static QList<AccountProject> mergedHomeProjects(const QList<AccountProject> &remote,
                                                    const QList<AccountProject> &catalog);
    // `rows` (folded, in key order) less their work items of the `ended` projects, folded again
    // as a fold of the remaining items would make them.
    static TaskRows withoutEndedItems(const TaskRows &rows, const QList<AccountProject> &ended,
                                      const Clock &clock, const QLocale &locale);
    // The todo counts of `projects`: the open work items of `today` due by today or overdue.
    static QHash<QString, qint64> todoCounts(const TaskRows &today,
                                             const QList<AccountProject> &projects,
                                             const Clock &clock);
    HomeListInputs homeListInputs() const;
    // The ended ones of mergedHomeProjects(), kept while the store's project lists are those they
    // were found in.
    QList<AccountProject> endedHomeProjects();
    // The ended ones of `merged` (mergedHomeProjects() now), kept as above.
    QList<AccountProject> keepEndedHomeProjects(const QList<AccountProject> &merged);
    // Today's rows of the given fold keys made again from the own rows.
    void takeTodayRows(const QSet<QString> &keys);
    // Where the rows replaced are let go of: here, when another share keeps them, or beside the
    // GUI thread, when they may be the last and many.
    enum class Release { Here, BesideGui };
    // Today's rows become `rows`; the span between the first and the last row that differ is
    // logged as one splice.
    void setTodayRows(TaskRows rows, Release release = Release::BesideGui);
    // Whether a member who is not a super admin browses the task: an own one, or one of the
    // projects they produce (`produced` indexes producedProjects()).
    static bool isBrowseable(const TodayTask &task, bool own, const FirstProjectMatch &produced);
    // The catalogue's and the list's projects the account produces, in that order.
    QList<AccountProject> producedProjects() const;
    // The ids and names of producedProjects(): what the browseable rows read of the projects.
    QList<std::pair<QString, QString>> producedKeys() const;
    // Whether the last rebuild's fold and subsets are those a rebuild now would make: the same
    // tasks, day, language, account and produced projects.
    bool foldStands(const QString &day, const QLocale &locale) const;
    // The positions of the group `key` that a fold of the tasks with `flag` (none: all) holds.
    QList<qsizetype> membersOf(const QString &key, quint8 flag, quint8 leftOut) const;
    // Sets, inserts or removes the row `key` of key-ordered rows, logging the change in `edits`
    // when given; true when the rows moved. The row put is the base's row at `basePosition`
    // when that is not negative, else `row`.
    static bool putRow(TaskRows &rows, const QString &key, qsizetype basePosition,
                       const std::optional<TodayTask> &row, ListEdits *edits = nullptr);
    // The rows of `keys` that are base rows become rows of their own (copies).
    static void ownRowsOf(TaskRows &rows, const QSet<QString> &keys);

    StoreContext &m_context;
    const SessionStore &m_store;
    QList<TodayTask> m_remoteTasks;
    std::optional<QList<TodayTask>> m_archiveRemoteTasks;
    quint64 m_taskCacheRevision = 0;
    qint64 m_foldUpdateDepth = 0;
    bool m_foldUpdatePending = false;
    QList<TodayTask> m_foldedTasks;
    TaskIdIndex m_foldedById;
    TaskIdIndex m_remoteById;
    // Rows over m_foldedTasks.
    TaskRows m_ownTasksCache;
    TaskRows m_browseableCache;
    QList<AccountProject> m_homeProjectsCache;
    struct EndedProjects
    {
        QList<AccountProject> remote;
        QList<AccountProject> catalog;
        QList<AccountProject> ended;
    };
    std::optional<EndedProjects> m_endedHomeProjects;
    TaskRows m_todayTasksCache;
    QHash<QString, qint64> m_homeTodoCountCache;
    // What the last rebuild worked out, kept for folding single groups again (the tasks' keys
    // and their order by key, the parents); valid while the store's task revision is
    // `m_keptRevision`.
    bool m_kept = false;
    quint64 m_keptRevision = 0;
    TaskFolder::Groups m_groups;
    QList<quint8> m_flags;
    QSet<QString> m_parentIds;
    // The account and produced projects the kept subsets were made for.
    std::optional<KelvraAccount> m_keptAccount;
    QList<std::pair<QString, QString>> m_keptProduced;
    // The day and locale the store's folded rows were made on; rows of the same day and locale
    // are taken again for groups whose members did not change.
    QString m_foldedDay;
    QString m_foldedLocale;
    ListEdits m_todayEdits;
    std::shared_ptr<PreparedFold> m_offeredFold;
    // The home lists become `lists`, made of the inputs `key` names.
    void takeHomeLists(HomeListKey key, HomeLists lists);
    std::optional<HomeListKey> m_homeKey;
    // The lists the last change replaced, over the tasks and on the day the store's are, taken
    // again when what they read comes back; let go of once the tasks or the day move.
    struct ReplacedHome
    {
        HomeListKey key;
        HomeLists lists;
    };
    std::optional<ReplacedHome> m_replacedHome;
    void dropReplacedHome();
    std::shared_ptr<const PreparedHome> m_offeredHome;
};
