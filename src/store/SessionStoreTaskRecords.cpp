#include "SessionStore.h"
#include "SessionStorePrivate.h"
#include "SessionStoreChangeBatch.h"

#include "Clock.h"
#include "KelvraTaskRecord.h"
#include "MergedTaskOrder.h"
#include "ServerRecordId.h"
#include "TaskProjectLinking.h"

namespace {

QHash<QString, TodayTask> indexById(const QList<TodayTask> &tasks)
{
    QHash<QString, TodayTask> index;
    index.reserve(tasks.size());
    for (const TodayTask &task : tasks) {
        // The first copy of a repeated id wins.
        if (!index.contains(task.id))
            index.insert(task.id, task);
    }
    return index;
}

void convertInto(QHash<QString, TodayTask> &index, const KelvraTaskRecord &record,
                 const Clock &clock)
{
    const auto previous = index.constFind(record.id);
    index.insert(
        record.id,
        TodayTask::fromRecord(record, previous == index.cend() ? nullptr : &*previous, clock));
}

} // namespace

void SessionStore::applyTaskRecords(const QList<KelvraTaskRecord> &records)
{
    QHash<QString, TodayTask> index = indexById(d->m_remoteTasks);
    QStringList order;
    order.reserve(records.size());
    for (const KelvraTaskRecord &record : records) {
        convertInto(index, record, *d->m_clock);
        order << record.id;
    }
    storeMergedTasks(index, order);
}

void SessionStore::applyCompletionReply(const KelvraTaskRecord &completed,
                                        const QList<KelvraTaskRecord> &followUps)
{
    QHash<QString, TodayTask> index = indexById(d->m_remoteTasks);
    convertInto(index, completed, *d->m_clock);
    QStringList order;
    order.reserve(followUps.size());
    for (const KelvraTaskRecord &record : followUps) {
        convertInto(index, record, *d->m_clock);
        order << record.id;
    }
    storeMergedTasks(index, order);
}

void SessionStore::storeMergedTasks(const QHash<QString, TodayTask> &index,
                                    const QStringList &order)
{
    ChangeBatch batch(this);
    const QList<TodayTask> linked
        = tasksLinkedToProjects(orderedMergedTasks(d->m_remoteTasks, index, order), d->m_remoteProjects);
    const KelvraAccount *account = d->m_account ? &*d->m_account : nullptr;
    QList<TodayTask> stored;
    stored.reserve(linked.size());
    for (const TodayTask &task : linked)
        stored << task.applyingAccountAvatar(account);
    d->m_remoteTasks = stored;
    tasksDidChange();
}

QList<AccountProject> SessionStore::knownProjects() const
{
    QList<AccountProject> known;
    QSet<QString> keys;
    for (const QList<AccountProject> *list :
         {&d->m_catalogProjects, &d->m_taskProjectChoices, &d->m_remoteProjects}) {
        for (const AccountProject &project : *list) {
            QString key = project.id.trimmed();
            if (key.isEmpty())
                key = project.name.trimmed();
            if (key.isEmpty() || keys.contains(key))
                continue;
            keys.insert(key);
            known << project;
        }
    }
    return known;
}

QString SessionStore::resolvedProjectName(const TodayTask &task) const
{
    constexpr int maximumHops = 4;
    const QList<AccountProject> known = knownProjects();
    if (const auto name = matchedProjectName(task.project, task.projectIds, known))
        return *name;
    QSet<QString> followed;
    const TodayTask *current = &task;
    for (int hop = 0; hop < maximumHops; ++hop) {
        QString reference = current->parentId.value_or(QString()).trimmed();
        if (reference.isEmpty()) {
            const QString project = current->project.trimmed();
            if (!isServerRecordId(project))
                break;
            reference = project;
        }
        if (followed.contains(reference) || d->m_remoteTasks.isEmpty())
            break;
        followed.insert(reference);
        const auto next = std::find_if(
            d->m_remoteTasks.cbegin(), d->m_remoteTasks.cend(), [&](const TodayTask &candidate) {
                return candidate.id == reference || candidate.recordId == reference;
            });
        if (next == d->m_remoteTasks.cend())
            break;
        if (const auto name = matchedProjectName(next->project, next->projectIds, known))
            return *name;
        current = &*next;
    }
    const QString own = task.project.trimmed();
    if (!own.isEmpty() && !isServerRecordId(own))
        return own;
    return QStringLiteral("无");
}
