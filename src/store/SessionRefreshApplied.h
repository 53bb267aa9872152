#pragma once

#include "SessionRefresh.h"
#include "SessionStore.h"

#include "AnswerProjects.h"
#include "KnownTaskItems.h"
#include "TaskProjectLinking.h"

#include <QSet>

// What the store holds beside its tasks that a run reads and leaves: the account, the project
// lists, the directory and the projects' settings. The lists are shared copies: they compare in
// constant time while nobody replaced them.
struct SessionRefreshStoreLists
{
    std::optional<KelvraAccount> account;
    QList<AccountProject> remoteProjects;
    QList<AccountProject> catalogProjects;
    QList<AccountProject> projectChoices;
    QList<KelvraPerson> directoryProfiles;
    QList<KelvraPerson> directoryPeople;
    QSet<QString> departedIds;
    QSet<QString> departedNames;
    ProjectOptions projectOptions;
    bool projectsUnavailable = false;
    bool customerTypesAvailable = true;
    std::optional<qint64> pendingCooperationCount;

    static SessionRefreshStoreLists of(const SessionStore &store)
    {
        return {store.account(),
                store.remoteProjects(),
                store.catalogProjects(),
                store.taskProjectChoices(),
                store.directoryProfiles(),
                store.directoryPeople(),
                store.departedIds(),
                store.departedNames(),
                store.projectOptions(),
                store.projectsUnavailable(),
                store.customerTypesAvailable(),
                store.pendingCooperationCount()};
    }
    bool operator==(const SessionRefreshStoreLists &other) const = default;

    // The same but for what a run over the same projects answer sets again as that answer has
    // it: the three project lists and the two figures beside them. The options are not among
    // them: a run keeps newer ones, and names the projects from them.
    bool sameButProjects(SessionRefreshStoreLists other) const
    {
        other.remoteProjects = remoteProjects;
        other.catalogProjects = catalogProjects;
        other.projectChoices = projectChoices;
        other.pendingCooperationCount = pendingCooperationCount;
        other.customerTypesAvailable = customerTypesAvailable;
        return *this == other;
    }
};

// What the last applied run read and what the store held after it.
struct SessionRefresh::AppliedRefresh
{
    quint64 taskRevision = 0;
    QString day;
    QString language;
    std::optional<QStringList> aliveIds;
    AnswerDigest projectsAnswer;
    SessionRefreshStoreLists lists;

    // The hash of the record each task of the store's list was built from, position by
    // position; empty when the list is not one task per record of a full run.
    QList<size_t> recordHashes;
    // The same records' items, for the next full sync to leave unread those it repeats; absent
    // when the records were not read from items.
    std::shared_ptr<const KnownTaskItems> knownItems;
    // Whether a record of the list named another task by its record id as its project.
    bool namesRecordProject = false;
    // The projects, undecorated and indexed, that a run over this projects answer links its
    // tasks to: made by the first run that builds a few tasks again, and kept for the next.
    std::shared_ptr<const TaskProjectLinker> linker;
    // Whether the known items' ids are those of the store's tasks, position by position: a run
    // that changes a few tasks keeps them so.
    bool knownIdsAreTaskIds = false;

    // Whether a run over `answer` and these live ids would build again what this run built: the
    // same tasks, day, language and projects answer (compared by the digest of its bytes), over
    // the lists this run left, but for the project lists and the figures beside them, which such
    // a run sets again from the answer as this one did (sameLists tells whether they moved).
    bool matches(const SessionStore &store, const AnswerProjects &answer,
                 const std::optional<QStringList> &alive, const QString &today,
                 const QString &interface) const
    {
        // The live ids cost one pass.
        return taskRevision == store.taskCacheRevision() && aliveIds == alive && day == today
            && language == interface && !answer.answerDigest.isEmpty()
            && answer.answerDigest == projectsAnswer
            && lists.sameButProjects(SessionRefreshStoreLists::of(store));
    }

    // The store's own lists are those this run left.
    bool sameLists(const SessionStore &store) const
    {
        return lists == SessionRefreshStoreLists::of(store);
    }

    // The store's lists as they now stand, for a store changed as this run would change it.
    void takeLists(const SessionStore &store)
    {
        taskRevision = store.taskCacheRevision();
        lists = SessionRefreshStoreLists::of(store);
    }
};
