/*
 * Answers the questions the review and dispatch panels ask about the open item: its tasks,
 * station, labels and people. Nothing here changes state, and the answers are worked out anew on
 * each call. Where the store is gone, the lookups fall back to the task passed in, an empty list
 * or a refusal.
 */
#include "NoticePageModel.h"

#include "HandleLookups.h"
#include "KelvraAccount.h"
#include "PermissionModule.h"
#include "SessionStore.h"
#include "TaskReads.h"

QString NoticePageModel::projectName(const TodayTask &task) const
{
    return m_store ? m_store->taskReads().resolvedProjectName(task) : task.project;
}

// Tries the server id, then the local id, and returns the given copy if neither is found, so
// callers always get a task.
TodayTask NoticePageModel::liveTask(const TodayTask &task) const
{
    if (!m_store)
        return task;
    if (std::optional<TodayTask> live = m_store->taskReads().remoteTaskById(task.serverId()))
        return *live;
    if (std::optional<TodayTask> live = m_store->taskReads().remoteTaskById(task.id))
        return *live;
    return task;
}

QList<TodayTask> NoticePageModel::currentReviewTasks() const
{
    if (!m_state.reviewItem)
        return {};
    QList<TodayTask> tasks;
    // The review works on the live tasks, whereas dispatchTargets returns them as the opened item
    // holds them.
    for (const TodayTask &task : workItems(m_state.reviewItem->task))
        tasks << liveTask(task);
    return tasks;
}

QList<TodayTask> NoticePageModel::dispatchTargets() const
{
    if (!m_state.dispatchItem)
        return {};
    return workItems(m_state.dispatchItem->task);
}

QString NoticePageModel::dispatchStationWord() const
{
    if (!m_state.dispatchItem)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "下一站"));
    return HandleLookups::stationWord(m_state.dispatchItem->task);
}

QString NoticePageModel::dispatchDeadlineLabel() const
{
    const QString station = dispatchStationWord();
    // Publishing has a label of its own. For another station the word is put in front, so station
    // X gives \"X截止时间\".
    if (TaskStage::fromWord(station) == Stage::Publish)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "计划发布时间"));
    return station + QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "截止时间"));
}

bool NoticePageModel::canEditHandle() const
{
    if (!m_store || !m_store->account())
        return false;
    const KelvraAccount &account = *m_store->account();
    return account.isSuper || account.permissions.canEditModule(PermissionModule::Handle);
}

bool NoticePageModel::isPublishDispatch() const
{
    if (!m_state.dispatchItem)
        return false;
    // An item counts as publishing by its kind, or by its next station when the kind is another.
    if (m_state.dispatchItem->kind == NoticeKind::Publish)
        return true;
    return m_state.dispatchItem->task.nextStation() == Stage::Publish;
}

QList<ProjectPerson> NoticePageModel::assignablePeople() const
{
    QList<ProjectPerson> people;
    if (!m_store)
        return people;
    for (const KelvraPerson &person : m_store->directoryPeople()) {
        const QString id = person.id.value_or(QString()).trimmed();
        // A dispatch names its assignee by id, so people without one can't be offered.
        if (id.isEmpty())
            continue;
        people << ProjectPerson {person.name, person.avatarUrl, id, person.avatarColor};
    }
    return people;
}

std::optional<ProjectPerson> NoticePageModel::publishPerson() const
{
    const TodayTask *task = m_state.dispatchItem ? &m_state.dispatchItem->task : nullptr;
    const QString producerId = task ? task->producerId.value_or(QString()).trimmed() : QString();
    for (const ProjectPerson &person : assignablePeople()) {
        // Ids from assignablePeople are never empty, so a task without a producer id matches
        // nobody here.
        if (person.id == producerId)
            return person;
    }
    const QString name = task ? task->producerName.trimmed() : QString();
    // Also covers the case of no open item, where both are empty, so task is set from here on. A
    // producer missing from the directory is built from the task: an id without a name gets the
    // general title, and a name without an id yields a person with no id.
    if (producerId.isEmpty() && name.isEmpty())
        return std::nullopt;
    return ProjectPerson {
        name.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目负责人")) : name,
        task->producerAvatarUrl, producerId.isEmpty() ? std::nullopt : std::optional(producerId),
        task->producerAvatarColor};
}
