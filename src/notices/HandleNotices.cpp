/*
 * Turns the store's tasks into the sorted items of the handle centre. The inputs are gathered from
 * the store, then each task is given a kind, checked against what the account may see and put in a
 * group under a text key. Each group becomes one item, in which a representative task stands for
 * its members, and the items are sorted by tab, date and id. Nothing is kept between calls, so
 * equal inputs can stand for an unchanged result. The kind test and the sort order are also usable
 * on their own.
 */
#include "HandleNotices.h"

#include "AccountProject.h"
#include "FirstProjectMatch.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "ShanghaiCalendar.h"
#include "StaffPermissions.h"
#include "WebLinks.h"

#include <QSet>
#include <QStringBuilder>

#include <algorithm>

namespace {

// The first date present wins: fold day, then creation, then dispatch. A task with none of them
// has no day, and groupKey then keeps it in an item of its own.
std::optional<QDateTime> groupDay(const TodayTask &task)
{
    if (task.foldDay())
        return task.foldDay();
    if (task.createdDate())
        return task.createdDate();
    return task.dispatchedAt();
}

// A missing date loses to a present one: none and the 5th give the 5th, the 3rd and none give the
// 3rd. The result is empty only if both are.
std::optional<QDateTime> earliest(std::optional<QDateTime> a, const std::optional<QDateTime> &b)
{
    if (!a || (b && *b < *a))
        return b;
    return a;
}

qsizetype tabPosition(NoticeKind kind)
{
    // A kind whose tab is not in the list yields -1 and is sorted with the first tab instead of
    // ahead of it.
    const qsizetype position = handleTabs().indexOf(handleTab(kind));
    return position < 0 ? 0 : position;
}

} // namespace

QList<NoticeItem> HandleNotices::forStore(const SessionStore &store)
{
    if (store.source() != SessionSource::Account)
        return {};
    return build(inputsOf(store));
}

HandleListInputs HandleNotices::inputsOf(const SessionStore &store)
{
    const auto &account = store.account();
    const bool mayHandleReview = store.permissions().accountPermits(
        [](const StaffPermissions &permissions) { return permissions.canHandleReview(); });
    // Without an account the id is empty and isSuper false; build then returns no items, since an
    // empty id stops it at once.
    return HandleListInputs {store.remoteTasks(),
                             store.catalogProjects(),
                             store.remoteProjects(),
                             account ? account->openId : QString(),
                             account ? account->isSuper : false,
                             mayHandleReview};
}

bool HandleNotices::sameAsRead(const QList<AccountProject> &a, const QList<AccountProject> &b)
{
    if (a.size() != b.size())
        return false;
    if (a.constData() == b.constData())
        return true;
    return std::equal(a.cbegin(), a.cend(), b.cbegin(),
                      [](const AccountProject &x, const AccountProject &y) {
                          // Another project field that the notices come to read has to join this
                          // comparison, or inputs differing in it alone would count as equal.
                          return x.id == y.id && x.name == y.name && x.producerId == y.producerId
                              && x.producer == y.producer;
                      });
}

bool HandleListInputs::operator==(const HandleListInputs &other) const
{
    // The two project lists are compared apart, so a project moving from one to the other counts
    // as a change even if the joined list stays the same.
    return tasks == other.tasks && openId == other.openId && isSuper == other.isSuper
        && mayHandleReview == other.mayHandleReview
        && HandleNotices::sameAsRead(catalogProjects, other.catalogProjects)
        && HandleNotices::sameAsRead(remoteProjects, other.remoteProjects);
}

QList<NoticeItem> HandleNotices::build(const HandleListInputs &inputs)
{
    // Catalogue projects go ahead of remote ones, which decides the project of a task that belongs
    // to one in each list.
    return buildHandleNotices(inputs.tasks, inputs.catalogProjects + inputs.remoteProjects,
                              inputs.openId, inputs.isSuper, inputs.mayHandleReview);
}

QList<NoticeItem> HandleNotices::buildHandleNotices(const QList<TodayTask> &tasks,
                                                    const QList<AccountProject> &projects,
                                                    const QString &openId, bool isSuper,
                                                    bool mayHandleReview)
{
    const QString account = openId.trimmed();
    // An empty account id gives no items, even with isSuper or the review right set.
    if (account.isEmpty())
        return {};
    QSet<QString> seen;
    seen.reserve(tasks.size());
    QStringList keyOrder;
    QHash<QString, QList<TodayTask>> groups;
    QHash<QString, NoticeKind> kinds;
    const FirstProjectMatch match(projects);
    for (const TodayTask &task : tasks) {
        const std::optional<NoticeKind> kind = handleKind(task);
        if (!kind)
            continue;
        const QString serverId = task.serverId();
        // The first task with a server id that raises a notice claims that id, and later ones are
        // dropped even if the first turns out not to be visible. Tasks without a kind were skipped
        // before this point and claim nothing.
        if (seen.contains(serverId))
            continue;
        seen.insert(serverId);
        const AccountProject *project = match.of(task);
        bool sees = false;
        // Reviews go by the review right and ignore who produces the project. Publish and dispatch
        // go to the project's producer, so a task without a matching project or producer reaches
        // super accounts only.
        if (*kind == NoticeKind::Review) {
            sees = mayHandleReview || isSuper;
        } else {
            const QString producer
                = project ? project->producerId.value_or(QString()).trimmed() : QString();
            sees = isSuper || (!producer.isEmpty() && producer == account);
        }
        if (!sees)
            continue;
        const QString key = groupKey(task, *kind, project);
        auto group = groups.find(key);
        if (group == groups.end()) {
            // The hash has no dependable order, so the keys are also listed as first seen. Items
            // that tie in the stable sort then keep the order of the tasks.
            keyOrder << key;
            group = groups.emplace(key);
        }
        group->append(task);
        kinds.insert(key, *kind);
    }
    QList<NoticeItem> items;
    for (const QString &key : keyOrder) {
        if (auto item = makeItem(key, groups.value(key), kinds, match))
            items << *item;
    }
    sortHandleNotices(items);
    return items;
}

// The first test that holds decides the kind, so the order of the tests is the precedence: a
// finished or terminated task raises nothing, review outranks publish, and both outrank a dispatch
// hold. A held task whose next station is review is therefore a review.
std::optional<NoticeKind> HandleNotices::handleKind(const TodayTask &task)
{
    if (task.completedFlag().value_or(false) || task.terminated())
        return std::nullopt;
    const std::optional<Stage> next = task.nextStation();
    if (next == Stage::Review || task.isInReview())
        return NoticeKind::Review;
    if (next == Stage::Publish)
        return NoticeKind::Publish;
    const TaskStage stage = task.stage();
    if (task.dispatchHold())
        return stage.names(Stage::Publish) ? NoticeKind::Publish : NoticeKind::Dispatch;
    const bool ownerStage
        = stage.is(Stage::Script) || stage.is(Stage::Shoot) || stage.is(Stage::Edit);
    // Without a hold, a script, shoot or edit task counts as dispatch work only if it has no due
    // date, its status text is not the in-review one and its owner is among its assignees. A blank
    // owner fails the test.
    const QString owner = task.taskOwnerId().trimmed();
    if (!task.dueDate() && ownerStage && task.reviewStatus() != QStringLiteral("审核中")
        && !owner.isEmpty() && task.assigneeIds().contains(owner))
        return NoticeKind::Dispatch;
    return std::nullopt;
}

QString HandleNotices::handleGroupKey(const TodayTask &task, NoticeKind kind,
                                      const QList<AccountProject> &projects)
{
    // Builds a matcher for this one call; buildHandleNotices shares one among its tasks instead.
    return groupKey(task, kind, FirstProjectMatch(projects).of(task));
}

// Builds the text that decides which tasks fold together: equal keys mean one item. The project
// part is the matched project's id, else the task's single project id, else its project text.
QString HandleNotices::groupKey(const TodayTask &task, NoticeKind kind,
                                const AccountProject *project)
{
    const std::optional<QDateTime> day = groupDay(task);
    QString projectKey;
    if (project)
        projectKey = project->id;
    else if (task.projectIds().size() == 1)
        projectKey = task.projectIds().first();
    else
        projectKey = task.project();
    // A server id as key keeps the task in an item of its own. Reviews rely on this, as
    // HandleReviewFlow::returnReview sends back just the first task of an item. A task without a
    // day or project has nothing to fold by.
    if (kind == NoticeKind::Review || !day || projectKey.isEmpty())
        return task.serverId();
    const QString stage = task.dispatchNext().isEmpty() ? task.phase() : task.dispatchNext();
    // Taking the start of the day lets tasks from different hours share a key. With project p1,
    // stage edit and a day starting at 57600 seconds, the kind's raw value is followed by
    // |p1|edit|57600.0.
    const qint64 seconds = ShanghaiCalendar::startOfDay(*day).toSecsSinceEpoch();
    // Made in one text: a key is made for every task that raises a handle notice.
    return rawValue(kind) % QLatin1Char('|') % projectKey % QLatin1Char('|') % stage
        % QLatin1Char('|') % QString::number(seconds) % QLatin1String(".0");
}

std::optional<NoticeItem>
HandleNotices::makeHandleNoticeItem(const QString &key, const QList<TodayTask> &tasks,
                                    const QHash<QString, NoticeKind> &kinds,
                                    const QList<AccountProject> &projects)
{
    return makeItem(key, tasks, kinds, FirstProjectMatch(projects));
}

std::optional<NoticeItem> HandleNotices::makeItem(const QString &key,
                                                  const QList<TodayTask> &tasks,
                                                  const QHash<QString, NoticeKind> &kinds,
                                                  const FirstProjectMatch &match)
{
    const auto kind = kinds.constFind(key);
    // A key without a kind or a group without tasks makes no item; past this check, taking the
    // first task is valid.
    if (kind == kinds.constEnd() || tasks.isEmpty())
        return std::nullopt;
    QList<TodayTask> ordered = tasks;
    // Sorting by server id makes the choice of representative, and the order of the children,
    // independent of the order in which tasks arrive.
    std::stable_sort(ordered.begin(), ordered.end(), [](const TodayTask &a, const TodayTask &b) {
        return a.serverId() < b.serverId();
    });
    TodayTask representative = ordered.first();
    if (ordered.size() > 1) {
        // A folded item needs an id unlike its members' own, so the key gets a prefix. Both child
        // lists are filled with the members, where HandleNoticeSearch looks for them. A lone task
        // skips this block and keeps its id, children and dates.
        representative.id() = QStringLiteral("handle:") + key;
        representative.children() = ordered;
        representative.allChildren() = ordered;
        representative.quantity() = ordered.size();
        representative.note() = TodayTask::joinedTaskNotes(ordered);
        representative.taskRemark() = TodayTask::joinedTaskRemarks(ordered);
        std::optional<QDateTime> created;
        for (const TodayTask &task : ordered)
            created = earliest(created, task.foldDay() ? task.foldDay() : task.createdDate());
        representative.createdDate() = created;
        // The representative is a copy of the first member, whose due date would otherwise pass
        // for that of the whole group.
        representative.dueDate().reset();
    }
    // Written only where they differ: the one task of most items keeps sharing its values with
    // the store's copy.
    const TodayTask &held = representative;
    if (const AccountProject *project = match.of(held)) {
        if (!holdsValue(held.project(), project->name))
            representative.project() = project->name;
        representative.setProducerId(project->producerId);
        representative.setProducerName(project->producer);
    }
    // The earliest dispatch date of the members becomes the item's markedAt, which the sort reads.
    // Members without one are ignored, and the date stays empty if none has one.
    std::optional<QDateTime> dispatched;
    for (const TodayTask &task : ordered)
        dispatched = earliest(dispatched, task.dispatchedAt());
    representative.setDispatchedAt(dispatched);
    if (held.dispatchNext().isEmpty())
        representative.dispatchNext() = held.phase();
    return NoticeItem {representative, *kind, representative.dispatchedAt()};
}

void HandleNotices::sortHandleNotices(QList<NoticeItem> &items)
{
    // handleNoticeOrder's order, each item's id made once rather than at each comparison.
    struct Keyed
    {
        qsizetype tab;
        QString id;
        qsizetype position;
    };
    QList<Keyed> keyed;
    keyed.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        keyed.append(Keyed {tabPosition(items.at(i).kind), items.at(i).id(), i});
    // The comparison reads dates from items through the stored positions, so items must stay
    // untouched until this sort is done.
    std::stable_sort(keyed.begin(), keyed.end(), [&items](const Keyed &a, const Keyed &b) {
        if (a.tab != b.tab)
            return a.tab < b.tab;
        const std::optional<QDateTime> &markedA = items.at(a.position).markedAt;
        const std::optional<QDateTime> &markedB = items.at(b.position).markedAt;
        if (markedA == markedB)
            return a.id < b.id;
        // Both dates missing was settled by id above, so here just one can be missing, and the
        // undated item goes first.
        if (!markedA)
            return true;
        if (!markedB)
            return false;
        return *markedA < *markedB;
    });
    QList<NoticeItem> sorted;
    sorted.reserve(items.size());
    // Each position occurs once in keyed, so each item is moved out exactly once before the list
    // is replaced.
    for (const Keyed &entry : std::as_const(keyed))
        sorted << std::move(items[entry.position]);
    items = std::move(sorted);
}

// The comparator in sortHandleNotices repeats this rule with precomputed tabs and ids; a change to
// one has to be made in the other.
bool HandleNotices::handleNoticeOrder(const NoticeItem &a, const NoticeItem &b)
{
    const qsizetype tabA = tabPosition(a.kind);
    const qsizetype tabB = tabPosition(b.kind);
    if (tabA != tabB)
        return tabA < tabB;
    if (a.markedAt == b.markedAt)
        return a.id() < b.id();
    if (!a.markedAt)
        return true;
    if (!b.markedAt)
        return false;
    return *a.markedAt < *b.markedAt;
}

std::optional<AccountProject> HandleNotices::matchingProject(const TodayTask &task,
                                                             const QList<AccountProject> &projects)
{
    if (const AccountProject *project = FirstProjectMatch(projects).of(task))
        return *project;
    return std::nullopt;
}

QStringList HandleNotices::uniqueScriptLinks(const QList<TodayTask> &tasks)
{
    QStringList links;
    for (const TodayTask &task : tasks) {
        // A task without a script link is treated as having an empty one. Duplicates are found
        // after normalising, so two spellings with the same normal form count once.
        const std::optional<QString> link = normalizedWebLink(task.scriptUrl().value_or(QString()));
        if (link && !links.contains(*link))
            links << *link;
    }
    return links;
}
