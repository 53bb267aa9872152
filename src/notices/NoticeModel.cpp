/*
 * Turns the store's tasks and screen notices into notice items, decides which kinds a task earns,
 * and orders the result. Task notices come from a filter over the remote tasks followed by the day
 * tests in NoticeDay; a task waiting at a handling step is left out of them. Screen notices become
 * made-up tasks that borrow project data from the matching remote task. Nothing is kept between
 * calls, and the overloads that take a store fetch its data and pass it to those that take plain
 * values. Task notices leave here without a marked time.
 */
#include "NoticeModel.h"
#include "TaskReads.h"

#include "Clock.h"
#include "Palette.h"
#include "SessionStore.h"
#include "ShanghaiCalendar.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>

namespace {

const QString awaitingReview = QStringLiteral("待审核");

// The producer's id among the assignees, or else the producer's name as the assignee's.
bool producerIsAssignee(const TodayTask &task)
{
    const QString producerId = task.producerId().value_or(QString()).trimmed();
    // An id that matches nobody does not settle it: the names are still compared, and two blank
    // names do not count as equal.
    if (!producerId.isEmpty() && task.assigneeIds().contains(producerId))
        return true;
    const QString producerName = task.producerName().trimmed();
    return !producerName.isEmpty() && producerName == task.assigneeName().trimmed();
}

// Unicode scalar order of the canonically composed texts.
int compareTitles(const QString &a, const QString &b)
{
    // Compares code points, not UTF-16 units: U+1F600 sorts after U+FF01, though its first unit,
    // D83D, is below FF01. Composing first makes é equal to e with a combining accent.
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    if (std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end()))
        return -1;
    if (std::lexicographical_compare(right.begin(), right.end(), left.begin(), left.end()))
        return 1;
    return 0;
}

// The Shanghai days the task notices read, worked out once for a pass over many tasks.
struct NoticeDay
{
    explicit NoticeDay(const Clock &clock)
        : clock(clock)
        , today(ShanghaiCalendar::startOfToday(clock))
        , tomorrow(ShanghaiCalendar::addDays(today, 1))
        , afterTomorrow(ShanghaiCalendar::addDays(today, 2))
    { }

    // Due on the Shanghai day of today or of tomorrow, and not overdue (as given).
    bool isDueSoon(const TodayTask &task, bool overdue) const
    {
        if (!task.dueDate() || overdue)
            return false;
        if (!today.isValid() || !tomorrow.isValid() || !afterTomorrow.isValid())
            return isDueSoonByItsDay(task);
        // With today the 5th, the range runs from the 5th at 00:00 up to, but not including, the
        // 7th at 00:00.
        const QDateTime &due = *task.dueDate();
        // The days follow one another: a date whose day starts today or tomorrow falls between
        // the start of today and the start of the day after tomorrow.
        return due.isValid() && today <= due && due < afterTomorrow;
    }

    // The same from the start of the task's own day, for bounds beyond the calendar's range.
    bool isDueSoonByItsDay(const TodayTask &task) const
    {
        const QDateTime due = ShanghaiCalendar::startOfDay(*task.dueDate());
        if (!tomorrow.isValid() || !due.isValid())
            return false;
        // Both ends count, as `due` is itself a start of day: when today is the 5th, the 5th and
        // the 6th pass.
        return today <= due && due <= tomorrow;
    }

    // Fresh when dispatched, then overdue or due soon.
    QVarLengthArray<NoticeKind, 2> kindsOf(const TodayTask &task) const
    {
        // Two places suffice, since Overdue and DueSoon exclude each other: a task dispatched and
        // due tomorrow gives Fresh, then DueSoon.
        QVarLengthArray<NoticeKind, 2> kinds;
        if (task.dispatchedAt())
            kinds << NoticeKind::Fresh;
        const bool overdue = task.isOverdue(clock);
        if (overdue)
            kinds << NoticeKind::Overdue;
        else if (isDueSoon(task, overdue))
            kinds << NoticeKind::DueSoon;
        return kinds;
    }

    const Clock &clock;
    // Declared before the two days below, which are computed from it: members are initialised in
    // declaration order.
    QDateTime today;
    QDateTime tomorrow;
    QDateTime afterTomorrow;
};

} // namespace

QList<NoticeItem> NoticeModel::buildTaskNotices(const SessionStore &store)
{
    if (!store.isSignedIn())
        return {};
    return buildTaskNotices(store.remoteTasks(), store.account() ? &*store.account() : nullptr,
                            store.clock());
}

QList<NoticeItem> NoticeModel::buildTaskNotices(const QList<TodayTask> &tasks,
                                                const KelvraAccount *account, const Clock &clock)
{
    QList<NoticeItem> notices;
    // A notice's id is its task's server id and its kind's word (no word holds the colon between
    // them): the kinds already listed for each server id, one bit a kind, tell the repeats apart
    // without making the ids.
    static_assert(int(NoticeKind::Deadline) < 32);
    QHash<QString, quint32> listedKinds;
    listedKinds.reserve(tasks.size());
    const NoticeDay day(clock);
    for (const TodayTask &task : tasks) {
        if (task.isCompleted() || task.terminated() || waitsAtHandlingStep(task)
            || !task.isAssignedTo(account))
            continue;
        const QVarLengthArray<NoticeKind, 2> kinds = day.kindsOf(task);
        if (kinds.isEmpty())
            continue;
        // A server id seen with Fresh (bit 2, value 4) and again with Fresh and Overdue (bit 0,
        // value 1) adds only the Overdue notice, leaving 5. The first task in the list to bring a
        // kind keeps it.
        quint32 &listed = listedKinds[task.serverId()];
        for (NoticeKind kind : kinds) {
            const quint32 bit = quint32(1) << int(kind);
            if (listed & bit)
                continue;
            listed |= bit;
            notices << NoticeItem {task, kind, std::nullopt};
        }
    }
    return notices;
}

QList<NoticeKind> NoticeModel::noticeKinds(const TodayTask &task, const Clock &clock)
{
    const QVarLengthArray<NoticeKind, 2> kinds = NoticeDay(clock).kindsOf(task);
    return QList<NoticeKind>(kinds.cbegin(), kinds.cend());
}

bool NoticeModel::waitsAtHandlingStep(const TodayTask &task)
{
    // Completed and terminated tasks wait for nothing, whatever their other fields say, so this
    // test goes first.
    if (task.isCompleted() || task.terminated())
        return false;
    if (task.dispatchHold())
        return true;
    const std::optional<Stage> next = task.nextStation();
    // An unset next station equals neither, so it falls through to the stage tests.
    if (next == Stage::Review || next == Stage::Publish)
        return true;
    const TaskStage stage = task.stage();
    if (stage.names(Stage::Edit) && task.reviewStatus() == awaitingReview)
        return true;
    const bool producerStage
        = stage.names(Stage::Script) || stage.names(Stage::Shoot) || stage.names(Stage::Edit);
    // Giving the task a due date makes this test false, after which it can appear among the task
    // notices.
    return !task.dueDate() && !task.isHeldForReview() && !task.isInReview() && producerStage
        && producerIsAssignee(task);
}

bool NoticeModel::isDueSoon(const TodayTask &task, const Clock &clock)
{
    return NoticeDay(clock).isDueSoon(task, task.dueDate() && task.isOverdue(clock));
}

QList<NoticeItem> NoticeModel::buildScreenNotices(const SessionStore &store)
{
    if (store.screenNotices().isEmpty())
        return {};
    return buildScreenNotices(store.screenNotices(), store.remoteTasks(),
                              store.taskReads().knownProjects());
}

QList<NoticeItem> NoticeModel::buildScreenNotices(const QList<ScreenNotice> &screen,
                                                  const QList<TodayTask> &tasks,
                                                  const QList<AccountProject> &known)
{
    QList<NoticeItem> notices;
    if (screen.isEmpty())
        return notices;
    // Each notice's task, the first whose id or record id is its task id, found in one pass
    // over the list rather than one per notice.
    QSet<QString> wanted;
    // A set, so that repeated task ids count once: notices for a, a and b want two, and the scan
    // below stops once both are found. An id that no task has makes it run to the end.
    for (const ScreenNotice &notice : screen)
        wanted.insert(notice.taskId);
    QHash<QString, qsizetype> first;
    for (qsizetype i = 0; i < tasks.size() && first.size() < wanted.size(); ++i) {
        for (const QString *key : {&tasks.at(i).id(), &tasks.at(i).recordId()}) {
            if (wanted.contains(*key) && !first.contains(*key))
                first.insert(*key, i);
        }
    }
    notices.reserve(screen.size());
    for (const ScreenNotice &notice : screen) {
        // -1 marks an id without a task; its notice is still listed, starting from the project it
        // carries itself.
        const qsizetype position = first.value(notice.taskId, -1);
        notices << screenNoticeItem(notice, position < 0 ? nullptr : &tasks.at(position), tasks,
                                    known);
    }
    return notices;
}

NoticeItem NoticeModel::screenNoticeItem(const ScreenNotice &notice, const SessionStore &store)
{
    const QList<TodayTask> &tasks = store.remoteTasks();
    // Must pick the same task as the pass in buildScreenNotices: the first with either id equal.
    const auto match = std::find_if(tasks.begin(), tasks.end(), [&](const TodayTask &task) {
        return task.id() == notice.taskId || task.recordId() == notice.taskId;
    });
    return screenNoticeItem(notice, match == tasks.end() ? nullptr : &*match, tasks,
                            store.taskReads().knownProjects());
}

NoticeItem NoticeModel::screenNoticeItem(const ScreenNotice &notice, const TodayTask *matching,
                                         const QList<TodayTask> &tasks,
                                         const QList<AccountProject> &known)
{
    TodayTask task;
    // Only the record id, project ids, parent and project come from a match; the id, note and time
    // stay the notice's own.
    task.id() = notice.taskId;
    task.quantity() = 1;
    task.phase() = TaskStage::word(Stage::Edit);
    task.status() = QStringLiteral("进行中");
    task.note() = notice.content;
    task.statusColor() = Palette::inkColor();
    task.setDispatchedAt(notice.at);
    if (matching) {
        task.recordId() = matching->recordId().isEmpty() ? matching->id() : matching->recordId();
        task.projectIds() = matching->projectIds();
        task.parentId() = matching->parentId();
        task.project() = matching->project();
    } else {
        task.project() = notice.project;
    }
    // Runs last, because the task handed over must already carry the project fields set above; the
    // result replaces the name set there.
    task.project() = TaskReads::resolvedProjectName(task, tasks, known);
    return NoticeItem {task, NoticeKind::ReviewDone, notice.at};
}

// Lower weight first, then the earlier due date, dated before undated, and titles only between two
// undated items. Fresh without a date (weight 0) therefore precedes Overdue (weight 3). Equal
// weights with equal due dates rank as equal, without a look at the titles. sortNotices repeats
// these steps, so a change here must be made there too.
bool NoticeModel::noticeOrder(const NoticeItem &a, const NoticeItem &b)
{
    const int weightA = sortWeight(a.kind);
    const int weightB = sortWeight(b.kind);
    if (weightA != weightB)
        return weightA < weightB;
    const auto &dueA = a.task.dueDate();
    const auto &dueB = b.task.dueDate();
    if (dueA && dueB)
        return *dueA < *dueB;
    if (dueA || dueB)
        return bool(dueA);
    return compareTitles(a.task.displayTitle(), b.task.displayTitle()) < 0;
}

void NoticeModel::sortNotices(QList<NoticeItem> &items)
{
    // noticeOrder's order, each item's weight and title (for those without a due date) worked
    // out once rather than at every comparison.
    struct Keyed
    {
        int weight;
        std::optional<QDateTime> due;
        QList<uint> title;
        qsizetype position;
    };
    QList<Keyed> keyed;
    keyed.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const NoticeItem &item = items.at(i);
        const std::optional<QDateTime> &due = item.task.dueDate();
        keyed.append(Keyed {sortWeight(item.kind), due,
                            due ? QList<uint>()
                                : item.task.displayTitle()
                                      .normalized(QString::NormalizationForm_C)
                                      .toUcs4(),
                            i});
    }
    // Stable, so items that rank equal keep the order in which they came.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.weight != b.weight)
            return a.weight < b.weight;
        if (a.due && b.due)
            return *a.due < *b.due;
        if (a.due || b.due)
            return bool(a.due);
        return std::lexicographical_compare(a.title.begin(), a.title.end(), b.title.begin(),
                                            b.title.end());
    });
    QList<NoticeItem> sorted;
    sorted.reserve(items.size());
    for (const Keyed &entry : std::as_const(keyed))
        sorted << std::move(items[entry.position]);
    items = std::move(sorted);
}

QString NoticeModel::noticeAccountKey(const SessionStore &store)
{
    return noticeAccountKey(store.account() ? store.account()->openId : QString());
}

QString NoticeModel::noticeAccountKey(const QString &openId)
{
    const QString trimmed = openId.trimmed();
    // With no account or a blank id the key is "_", so callers do not get an empty one.
    return trimmed.isEmpty() ? QStringLiteral("_") : trimmed;
}

QString NoticeModel::projectPrefixedText(const TodayTask &task, const QString &text,
                                         const std::optional<QString> &projectName)
{
    // Built once per run. It takes recAB123 for a record id (rec and at least five letters or
    // digits), while recAB12, with four, passes as a name.
    static const QRegularExpression recordId(QStringLiteral("^rec[A-Za-z0-9]{5,}$"));
    // A given name wins even when blank, and then the text stays bare; the task's project is used
    // only when none is given.
    const QString name = projectName.value_or(task.project()).trimmed();
    if (name.isEmpty() || name == QStringLiteral("无") || recordId.match(name).hasMatch())
        return text;
    return name + QLatin1Char(' ') + text;
}
