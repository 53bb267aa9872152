#include "AnswerProjects.h"
#include "CustomerOperations.h"
#include "FirstSyncTasks.h"
#include "ProjectOperations.h"
#include "SessionRefresh.h"
#include "SessionStore.h"
#include "StoreAreas.h"
#include "StoreContext.h"
#include "SyncMerge.h"

#include "AppLanguage.h"
#include "Clock.h"
#include "DirectoryIndex.h"
#include "FixedClock.h"
#include "KelvraAPIError.h"
#include "OffThread.h"
#include "PreparedFold.h"
#include "ProjectTaskGroups.h"
#include "ProjectsReply.h"
#include "ServerRecordId.h"
#include "SessionDirectory.h"
#include "ShanghaiCalendar.h"
#include "TaskCaches.h"
#include "TaskFolder.h"
#include "TaskProjectLinking.h"
#include "TaskSyncResult.h"
#include "TodayTask.h"

#include <algorithm>

// What a run makes of its answers beside the store's lists: the tasks a full rebuild builds
// beside the GUI thread, and the projects answer (or its failure) applied to the project lists.

QCoro::Task<std::optional<SessionRefresh::PreparedTasks>>
SessionRefresh::prepareTasks(TaskSyncResult &sync, const ProjectsReply &answer, bool incremental)
{
    // An incremental run without tasks over what the last run applied changes nothing; a full
    // run over held tasks that may keep them (the same projects and all but a few records the
    // same) is left to the GUI thread, which keeps them or changes the few where they stand.
    // Either puts back the project lists the last run left when only those moved since (the
    // projects' figures landed). An incremental run without tasks after the store moved
    // otherwise (the directory landed since) builds everything again, and so is prepared here
    // too.
    if (incremental ? sync.taskCount() == 0 && appliedStands(sync, answer)
                    : !m_store.remoteTasks().isEmpty() && mayKeepHeldTasks(sync, answer))
        co_return std::nullopt;
    // What the work reads is copied here: the store's lists are shared copies that the store
    // replaces rather than changes while they are shared.
    std::optional<AnswerProjects> known;
    if (answer.repeatsKnown) {
        if (!m_lastProjects || m_lastProjects->answerDigest != answer.answerDigest) {
            co_return std::nullopt;
        }
        known = *m_lastProjects;
    }
    PreparedTasks prepared;
    prepared.revision = m_store.taskCacheRevision();
    prepared.incremental = incremental;
    prepared.account = m_store.account();
    // Moved into the work, which lets go of them where it ends: once the run is applied they
    // are often the last holders of the store's old lists.
    QList<TodayTask> current = m_store.remoteTasks();
    // The work reads the run's time from a copy: the store's clock may be gone before the work
    // ends.
    const FixedClock clock(m_context.clock().now());
    const QLocale locale = currentAppLocale();
    QList<TodayTask> earlier = m_context.areas().taskList().earlierFold(
        ShanghaiCalendar::dayKey(clock.now()), locale);
    prepared.people = m_store.directoryProfiles();
    if (!prepared.people.isEmpty())
        prepared.filledFrom = prepared.people;
    // The projects are decorated as the apply will: with the answer's options when it brings
    // newer ones.
    SessionDirectory::Decoration decoration = m_context.areas().directory().decoration();
    co_return co_await OffThread::run([&sync, answer, known = std::move(known),
                                       current = std::move(current),
                                       prepared = std::move(prepared), incremental, clock, locale,
                                       earlier = std::move(earlier),
                                       decoration = std::move(decoration)]() mutable {
        if (!known)
            prepared.read = AnswerProjects::of(answer);
        const AnswerProjects &projects = known ? *known : *prepared.read;
        if (projects.projectOptions
            && projects.projectOptions->revision >= decoration.options.revision)
            decoration.options = *projects.projectOptions;
        sync.readUnread();
        // A full run over held tasks builds each over its own previous copy, as the GUI thread
        // would: what the next run over the same records builds again, so that it may keep it.
        // Tasks the sync built as it read them are taken as they are.
        QList<TodayTask> merged;
        if (FirstSyncTasks *built = firstSyncTasks(sync)) {
            merged = built->takeKept(sync.takenIds, sync.aliveIds);
        } else if (!incremental && !current.isEmpty()
                   && SyncMerge::refreshesInOrder(current, sync.tasks, sync.aliveIds)) {
            merged = current;
            SyncMerge::refreshInPlace(merged, sync.tasks, clock);
            prepared.builtInPlace = true;
        } else {
            merged = SyncMerge::mergeSyncedTasks(current, sync.tasks, sync.aliveIds, incremental,
                                                 clock);
        }
        if (!projects.unavailable)
            merged = tasksLinkedToProjects(std::move(merged), projects.linking());
        const KelvraAccount *account = prepared.account ? &*prepared.account : nullptr;
        for (TodayTask &task : merged)
            task.applyAccountAvatar(account);
        // Filled from the directory as the store fills its list once the run is applied.
        if (prepared.filledFrom) {
            const DirectoryIndex::Index index = DirectoryIndex::build(*prepared.filledFrom);
            if (index.isEmpty())
                prepared.filledFrom.reset();
            for (TodayTask &task : merged) {
                if (!index.isEmpty())
                    DirectoryIndex::fillTask(task, index);
            }
        }
        // Tasks built over their previous copies that came out the same are those copies: the
        // pages' and the notices' checks then find them unchanged without reading every field.
        if (prepared.builtInPlace)
            SyncMerge::keepEqualCopies(merged, current);
        prepared.fold = TaskCaches::prepareFold(merged, clock.now(), locale, earlier);
        // The split fold's keys hold the unsplit ones.
        prepared.groups = std::make_shared<const ProjectTaskGroups>(
            merged, prepared.fold->folder->unsplitMemberOrder());
        if (!projects.unavailable)
            prepared.decorated = decoratedProjects(projects, *prepared.groups, decoration);
        // The home lists over the project lists and account the store will hold once the run
        // and the directory's people are applied.
        QList<AccountProject> remote;
        QList<AccountProject> catalog;
        if (prepared.decorated) {
            remote = prepared.decorated->items;
            catalog = prepared.decorated->catalog ? *prepared.decorated->catalog : remote;
        }
        std::optional<KelvraAccount> homeAccount = prepared.account;
        if (!prepared.people.isEmpty()) {
            if (std::optional<SessionDirectory::PeopleApplied> applied
                = SessionDirectory::peopleApplied(prepared.people, decoration.departedIds,
                                                  decoration.departedNames, remote, catalog,
                                                  homeAccount)) {
                remote = std::move(applied->remote);
                catalog = std::move(applied->catalog);
                homeAccount = std::move(applied->account);
            }
        }
        TaskCaches::prepareHomeLists(*prepared.fold, homeAccount, std::move(remote),
                                     std::move(catalog), prepared.people);
        // Kept for the next run only when each task was built over its own previous copy.
        if (prepared.builtInPlace) {
            prepared.recordIds = recordIdsOf(sync.tasks);
            prepared.namesRecordProject = namesRecordProject(sync.tasks);
        }
        prepared.tasks = std::move(merged);
        return std::optional<PreparedTasks>(std::move(prepared));
    });
}

bool SessionRefresh::appliedStands(const TaskSyncResult &sync, const ProjectsReply &answer) const
{
    // As applyRefreshAnswers asks it: the very projects answer applied last, and nothing else
    // changed since but the project lists, which the apply puts back.
    if (!m_appliedRefresh || !answer.repeatsKnown || !m_lastProjects
        || m_lastProjects->answerDigest != answer.answerDigest)
        return false;
    const QString today = ShanghaiCalendar::dayKey(m_context.clock().now());
    return m_appliedRefresh->matches(m_store, *m_lastProjects, sync.aliveIds, today,
                                     currentAppLocale().name());
}

bool SessionRefresh::mayKeepHeldTasks(const TaskSyncResult &sync,
                                      const ProjectsReply &answer) const
{
    // No more records changed than the apply changes one by one.
    if (!appliedStands(sync, answer))
        return false;
    const std::optional<QList<qsizetype>> changed = changedRecordPositions(sync);
    return changed && changed->size() <= fewChangedLimit(sync);
}

void SessionRefresh::applyProjectsReply(const AnswerProjects &reply, QList<TodayTask> &merged,
                                        bool linked, const ProjectTaskGroups *preparedGroups,
                                        const DecoratedProjects *preparedProjects)
{
    ProjectOperations &projects = m_context.areas().projects();
    SessionDirectory &directory = m_context.areas().directory();
    projects.setProjectsUnavailable(reply.unavailable);
    if (reply.projectOptions && reply.projectOptions->revision >= m_store.projectOptions().revision)
        projects.setProjectOptions(*reply.projectOptions);
    m_context.areas().customers().setCustomerTypesAvailable(reply.customerTypesAvailable);
    projects.setPendingCooperationCount(reply.unavailable ? std::nullopt
                                                          : reply.pendingCooperationCount);
    m_context.markChanged();

    // A repeated record takes the item's project here and its decoration below.
    if (!reply.unavailable && !linked) {
        const QList<AccountProject> catalog
            = reply.catalogIsItems ? QList<AccountProject>() : reply.catalog();
        merged
            = tasksLinkedToProjects(std::move(merged), catalog.isEmpty() ? reply.items : catalog);
    }
    if (reply.unavailable) {
        projects.setRemoteProjects({});
        projects.setCatalogProjects({});
        projects.setTaskProjectChoices({});
        return;
    }
    // The projects read the tasks as their unsplit fold groups them; the rows themselves are
    // not needed.
    std::optional<ProjectTaskGroups> madeGroups;
    if (!preparedGroups)
        madeGroups.emplace(merged, TaskFolder::memberOrder(merged, false));
    const ProjectTaskGroups &groups = preparedGroups ? *preparedGroups : *madeGroups;
    // Decorated beside the GUI thread when that read what the store now holds.
    const SessionDirectory::Decoration decoration = directory.decoration();
    const DecoratedProjects decorated
        = preparedProjects && preparedProjects->decoration == decoration
        ? *preparedProjects
        : decoratedProjects(reply, groups, decoration);
    projects.setRemoteProjects(decorated.items);
    projects.setCatalogProjects(decorated.catalog ? *decorated.catalog : decorated.items);
    projects.setTaskProjectChoices(decorated.choices);
}

SessionRefresh::DecoratedProjects
SessionRefresh::decoratedProjects(const AnswerProjects &reply, const ProjectTaskGroups &groups,
                                  const SessionDirectory::Decoration &decoration)
{
    DecoratedProjects decorated;
    decorated.decoration = decoration;
    const auto decorate = [&](QList<AccountProject> projects) {
        return SessionDirectory::decorateProjects(std::move(projects), groups, decoration);
    };
    decorated.items = decorate(reply.items);
    // A repeated record takes the item's decoration.
    if (!reply.catalogIsItems) {
        const QList<AccountProject> catalog = reply.catalog();
        QList<AccountProject> decoratedCatalog;
        decoratedCatalog.reserve(catalog.size());
        for (qsizetype i = 0; i < catalog.size(); ++i) {
            const qsizetype item = reply.catalogRepeats.at(i);
            decoratedCatalog << (item >= 0 ? decorated.items.at(item)
                                           : decorate({catalog.at(i)}).constFirst());
        }
        decorated.catalog = std::move(decoratedCatalog);
    }
    decorated.choices.reserve(reply.choiceRepeats.size());
    qsizetype own = 0;
    for (const qsizetype item : reply.choiceRepeats) {
        AccountProject project = item >= 0 ? decorated.items.at(item)
                                           : decorate({reply.ownChoices.at(own++)}).constFirst();
        if (!project.isEnded())
            decorated.choices << std::move(project);
    }
    return decorated;
}

void SessionRefresh::applyProjectsFailure(const KelvraAPIError &error)
{
    ProjectOperations &projects = m_context.areas().projects();
    if (error.kind() == KelvraAPIError::Kind::Forbidden) {
        projects.setProjectsUnavailable(true);
        projects.setRemoteProjects({});
        projects.setCatalogProjects({});
        projects.setTaskProjectChoices({});
        projects.setPendingCooperationCount(std::nullopt);
        m_context.areas().customers().setCustomerTypesAvailable(false);
    } else if (m_store.remoteProjects().isEmpty() && m_store.catalogProjects().isEmpty()) {
        projects.setProjectsUnavailable(true);
        projects.setPendingCooperationCount(std::nullopt);
        m_context.areas().customers().setCustomerTypesAvailable(false);
    }
    m_context.markChanged();
}

void SessionRefresh::putBackAppliedProjects()
{
    const SessionRefreshStoreLists &lists = m_appliedRefresh->lists;
    StoreChangeBatch batch(m_context);
    ProjectOperations &projects = m_context.areas().projects();
    m_context.areas().taskList().beginFoldUpdate();
    projects.setRemoteProjects(lists.remoteProjects);
    projects.setCatalogProjects(lists.catalogProjects);
    projects.setTaskProjectChoices(lists.projectChoices);
    projects.setPendingCooperationCount(lists.pendingCooperationCount);
    m_context.areas().customers().setCustomerTypesAvailable(lists.customerTypesAvailable);
    m_context.areas().taskList().endFoldUpdate();
}

FirstSyncTasks *SessionRefresh::firstSyncTasks(const TaskSyncResult &sync)
{
    return dynamic_cast<FirstSyncTasks *>(sync.sink.get());
}

QStringList SessionRefresh::recordIdsOf(const QList<KelvraTaskRecord> &records)
{
    QStringList ids;
    ids.reserve(records.size());
    for (const KelvraTaskRecord &record : records)
        ids << record.id;
    return ids;
}

bool SessionRefresh::namesRecordProject(const QList<KelvraTaskRecord> &records)
{
    return std::any_of(records.cbegin(), records.cend(), [](const KelvraTaskRecord &r) {
        return r.project && isServerRecordId(*r.project);
    });
}
