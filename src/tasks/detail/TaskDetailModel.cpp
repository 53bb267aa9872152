#include "TaskDetailModel.h"

#include "AccountProject.h"
#include "Clock.h"
#include "DateTexts.h"
#include "KelvraAPIError.h"
#include "KelvraAccount.h"
#include "KelvraTaskRecord.h"
#include "Localizer.h"
#include "RelativeDateText.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "ShanghaiCalendar.h"
#include "TaskCancelled.h"
#include "TaskDraftFromTask.h"
#include "TaskOperations.h"
#include "TaskReads.h"
#include "WebLinks.h"

#include <QLocale>
#include <QUuid>

#include <cmath>

namespace {

const QString localPrefix = QStringLiteral("local-");
const QString lookPrefix = QStringLiteral("look-");

bool isPlaceholderId(const QString &id)
{
    return id.startsWith(localPrefix) || id.startsWith(lookPrefix);
}

bool hasId(const ProjectPerson &person)
{
    return person.id.has_value() && !person.id->isEmpty();
}

bool hasTrimmedId(const ProjectPerson &person)
{
    return person.id.has_value() && !person.id->trimmed().isEmpty();
}

qint64 minuteKey(const QDateTime &date)
{
    return qint64(std::floor(double(date.toSecsSinceEpoch()) / 60.0));
}

bool sameMinute(const QDateTime &a, const QDateTime &b)
{
    return minuteKey(a) == minuteKey(b);
}

QString firstAssigneeId(const TodayTask &task)
{
    return task.assigneeIds.isEmpty() ? QString() : task.assigneeIds.first();
}

QString targetServerId(const TodayTask &task)
{
    const QString record = task.recordId.trimmed();
    return record.isEmpty() ? task.id.trimmed() : record;
}

// The person becomes the task's only assignee; callers check that it has an id.
void giveAssignee(TodayTask &task, const ProjectPerson &person)
{
    task.assigneeName = person.name;
    task.assigneeAvatarUrl = person.avatarUrl;
    task.assigneeAvatarColor = person.avatarColor;
    task.assigneeIds = {*person.id};
}

template<typename T> void growTo(QList<T> &list, int index, const T &fill)
{
    while (list.size() <= index)
        list.append(fill);
}

} // namespace

TaskDetailModel::TaskDetailModel(SessionStore &store, const Clock &clock, const TodayTask &task,
                                 bool allowsRestore, QObject *parent)
    : QObject(parent)
    , m_store(&store)
    , m_clock(clock)
{
    TaskDetailState &s = m_state;
    s.task = task;
    s.allowsRestore = allowsRestore;
    s.openedPhase = task.phase;
    const int n = int(std::max<qint64>(task.quantity, 1));

    QList<TodayTask> listed = task.children.isEmpty() ? task.allChildren : task.children;
    if (listed.isEmpty())
        listed = {task};
    for (int i = 0; i < n; ++i) {
        const TodayTask &item = i < listed.size() ? listed.at(i) : task;
        s.reviewStatuses.insert(i, item.reviewStatus.value_or(QString()));
    }
    s.currentStageIndex = stageIndex(task.phase);

    const auto fillPublish = [&](QStringList &list, auto field) {
        list.clear();
        if (task.phase.contains(QStringLiteral("发布"))) {
            std::optional<QString> value = field(task);
            if (!value && !listed.isEmpty())
                value = field(listed.first());
            list << value.value_or(QString());
            return;
        }
        for (const TodayTask &child : listed)
            list << field(child).value_or(QString());
    };
    fillPublish(s.publishLinks, [](const TodayTask &t) { return t.publishUrl; });
    fillPublish(s.publishCovers, [](const TodayTask &t) { return t.coverURL; });
    fillPublish(s.publishCaptions, [](const TodayTask &t) { return t.caption; });

    if (s.currentStageIndex == 3 || s.currentStageIndex == 4)
        s.selectedReviewClip = 0;
    s.selectedAssignee = assigneePerson(task);
    s.deadline = initialDeadline(task);
    s.cardDeadline = s.deadline;
    s.hasDeadline = task.dueDate.has_value() || !task.deliveryTime.trimmed().isEmpty();
    s.draftScript = task.scriptUrl.value_or(QString());

    const QList<TodayTask> source = task.allChildren.isEmpty() ? task.children : task.allChildren;
    if (source.isEmpty()) {
        s.localChildren = {localChild(task, task)};
    } else {
        for (const TodayTask &child : uniqueById(source))
            s.localChildren << localChild(child, task);
    }
    rebuildChildFields();
    s.scriptQuantity = std::max(n, int(s.localChildren.size()));
    for (const TodayTask &child : std::as_const(s.localChildren)) {
        const QString name = child.assigneeName.trimmed();
        if (!name.isEmpty()) {
            ProjectPerson person = assigneePerson(child);
            person.name = name;
            s.scriptShooters << person;
        } else {
            s.scriptShooters << assigneeOrProducer(task);
        }
    }
    QSet<QString> ids;
    for (const TodayTask &child : std::as_const(s.localChildren)) {
        const QString id = firstAssigneeId(child).trimmed();
        if (!id.isEmpty())
            ids.insert(id);
    }
    s.splitWriters = ids.size() >= 2;
    QList<std::optional<QDateTime>> dues;
    for (const TodayTask &child : std::as_const(s.localChildren))
        dues << child.dueDate;
    s.splitTimes = timesDiffer(dues);

    m_lastLivePhase = liveTask().phase.trimmed();
    m_lastPublishSignature = publishSignature();
    m_lastRemarkSignature = remarkSignature();
    m_lastLiveChildIds = liveChildIds();
    m_lastGeneration = store.authenticationGeneration();
    connect(&store, &SessionStore::changed, this, &TaskDetailModel::onStoreChanged);
}

TaskDetailModel::~TaskDetailModel()
{
    m_cancel.cancel();
}

// The per-child fields that construction derives from the local children.
void TaskDetailModel::rebuildChildFields()
{
    TaskDetailState &s = m_state;
    s.draftScripts.clear();
    s.scriptTitles.clear();
    s.childTitleDrafts.clear();
    s.childCompletedOverrides.clear();
    s.childDeadlines.clear();
    for (const TodayTask &child : std::as_const(s.localChildren)) {
        s.draftScripts << child.scriptUrl.value_or(QString());
        s.scriptTitles << child.note.trimmed();
        s.childTitleDrafts.insert(child.id, child.note);
        s.childCompletedOverrides.insert(child.id, child.stationCircled);
        if (child.dueDate)
            s.childDeadlines.insert(child.id, *child.dueDate);
    }
    s.draftContent = TodayTask::joinedTaskRemarks(s.localChildren);
}

QString TaskDetailModel::trimmed(const QString &text)
{
    return text.trimmed();
}

QList<TodayTask> TaskDetailModel::uniqueById(const QList<TodayTask> &children)
{
    QList<TodayTask> result;
    QSet<QString> seen;
    for (const TodayTask &child : children) {
        if (seen.contains(child.id))
            continue;
        seen.insert(child.id);
        result << child;
    }
    return result;
}

int TaskDetailModel::stageIndex(const QString &phase)
{
    const QString text = phase.trimmed();
    if (text.contains(QStringLiteral("发布")))
        return 4;
    if (text.contains(QStringLiteral("剪辑")))
        return 3;
    if (text.contains(QStringLiteral("拍摄")))
        return 2;
    if (text.contains(QStringLiteral("脚本")))
        return 1;
    return 0;
}

bool TaskDetailModel::timesDiffer(const QList<std::optional<QDateTime>> &dates)
{
    QSet<QString> keys;
    for (const std::optional<QDateTime> &date : dates)
        keys.insert(date ? QString::number(minuteKey(*date)) : QStringLiteral("none"));
    return keys.size() > 1;
}

ProjectPerson TaskDetailModel::assigneePerson(const TodayTask &task)
{
    ProjectPerson person;
    person.name = task.assigneeName;
    person.avatarUrl = task.assigneeAvatarUrl;
    if (!task.assigneeIds.isEmpty())
        person.id = task.assigneeIds.first();
    person.avatarColor = task.assigneeAvatarColor;
    return person;
}

ProjectPerson TaskDetailModel::assigneeOrProducer(const TodayTask &task)
{
    const QString name = task.assigneeName.trimmed();
    const QString first = firstAssigneeId(task);
    if (!name.isEmpty() || !first.isEmpty()) {
        ProjectPerson person = assigneePerson(task);
        person.name = name;
        return person;
    }
    const QString producer = task.producerName.trimmed();
    if (!producer.isEmpty())
        return ProjectPerson {producer, task.producerAvatarUrl, task.producerId,
                              task.producerAvatarColor};
    return {};
}

TodayTask TaskDetailModel::localChild(const TodayTask &child, const TodayTask &parent)
{
    if (!child.assigneeName.trimmed().isEmpty() || !firstAssigneeId(child).isEmpty())
        return child;
    TodayTask result = child;
    result.assigneeName = parent.assigneeName;
    result.assigneeIds = parent.assigneeIds;
    result.assigneeAvatarUrl = parent.assigneeAvatarUrl;
    result.assigneeAvatarColor = parent.assigneeAvatarColor;
    return result;
}

QList<TodayTask> TaskDetailModel::removeChildren(const QList<TodayTask> &children,
                                                 const QString &id)
{
    QList<TodayTask> result;
    for (const TodayTask &child : children) {
        if (child.id != id)
            result << child;
    }
    return result;
}

QDateTime TaskDetailModel::initialDeadline(const TodayTask &task) const
{
    if (task.dueDate)
        return *task.dueDate;
    if (const std::optional<QDateTime> parsed = parseRelativeDateText(task.deliveryTime, m_clock))
        return *parsed;
    const QDateTime today = ShanghaiCalendar::startOfToday(m_clock);
    const QDateTime afternoon(today.date(), QTime(14, 0), ShanghaiCalendar::timeZone());
    return afternoon.isValid() ? afternoon : m_clock.now();
}

TodayTask TaskDetailModel::liveTask() const
{
    if (!m_store)
        return m_state.task;
    const TaskReads &reads = m_store->taskReads();
    if (std::optional<TodayTask> found = reads.foldedTaskById(m_state.task.id))
        return *found;
    const QString serverId = m_state.task.serverId();
    if (std::optional<TodayTask> found = reads.foldedTaskById(QStringLiteral("term:") + serverId))
        return *found;
    if (std::optional<TodayTask> found = reads.remoteTaskById(serverId))
        return *found;
    return m_state.task;
}

QList<TodayTask> TaskDetailModel::liveChildren() const
{
    const TodayTask live = liveTask();
    return live.children.isEmpty() ? live.allChildren : live.children;
}

QList<QString> TaskDetailModel::liveChildIds() const
{
    QList<QString> ids;
    for (const TodayTask &child : liveChildren())
        ids << child.id;
    return ids;
}

bool TaskDetailModel::isScriptStage() const
{
    return liveTask().phase.trimmed().contains(QStringLiteral("脚本"))
        || stages.value(m_state.currentStageIndex) == QStringLiteral("脚本");
}

bool TaskDetailModel::isTopicStage() const
{
    if (isScriptStage())
        return false;
    return liveTask().phase.trimmed().contains(QStringLiteral("选题"))
        || stages.value(m_state.currentStageIndex) == QStringLiteral("选题");
}

bool TaskDetailModel::isPublishStage() const
{
    const TodayTask live = liveTask();
    if (m_state.didFinishFlow || live.isCompleted())
        return false;
    return live.phase.trimmed().contains(QStringLiteral("发布"))
        || m_state.openedPhase.contains(QStringLiteral("发布"))
        || stages.value(m_state.currentStageIndex) == QStringLiteral("发布");
}

bool TaskDetailModel::isEditStage() const
{
    if (isPublishStage())
        return false;
    return stages.value(m_state.currentStageIndex) == QStringLiteral("剪辑")
        || liveTask().phase.trimmed().contains(QStringLiteral("剪辑"))
        || m_state.openedPhase.contains(QStringLiteral("剪辑"));
}

bool TaskDetailModel::isShootStage() const
{
    if (isScriptStage() || isEditStage())
        return false;
    return liveTask().phase.trimmed().contains(QStringLiteral("拍摄"))
        || stages.value(m_state.currentStageIndex) == QStringLiteral("拍摄");
}

bool TaskDetailModel::inTopicScriptShootOrEdit() const
{
    return isTopicStage() || isScriptStage() || isShootStage() || isEditStage();
}

bool TaskDetailModel::inTopicScriptOrShoot() const
{
    return isTopicStage() || isScriptStage() || isShootStage();
}

bool TaskDetailModel::isClosed() const
{
    const TodayTask live = liveTask();
    return m_state.allowsRestore || live.isCompleted() || live.terminated || m_state.didFinishFlow;
}

bool TaskDetailModel::canActOnTask() const
{
    const TodayTask live = liveTask();
    const std::optional<KelvraAccount> &account = m_store->account();
    if (live.isInReview()) {
        if (!account)
            return false;
        const KelvraAccount *a = &*account;
        return account->isSuper || live.isAssignedTo(a) || live.awaitsReviewBy(a);
    }
    const QList<TodayTask> children = live.children.isEmpty() ? live.allChildren : live.children;
    const TaskReads &reads = m_store->taskReads();
    if (children.isEmpty())
        return reads.canWorkOnTask(live);
    for (const TodayTask &child : children) {
        if (!reads.canWorkOnTask(child))
            return false;
    }
    return true;
}

bool TaskDetailModel::isReadOnly() const
{
    return isClosed() || !canActOnTask();
}

bool TaskDetailModel::isAwaitingReview() const
{
    if (isClosed())
        return false;
    const TodayTask live = liveTask();
    if (live.isHeldForReview())
        return true;
    for (const TodayTask &child : live.children) {
        if (child.dispatchHold && child.dispatchNext == QStringLiteral("审核"))
            return true;
        if (child.phase.contains(QStringLiteral("剪辑"))
            && child.reviewStatus.value_or(QString()) == QStringLiteral("待审核"))
            return true;
    }
    return false;
}

bool TaskDetailModel::isEditingFrozen() const
{
    if (isClosed() || !canActOnTask())
        return true;
    return isAwaitingReview();
}

int TaskDetailModel::advanceItemCount() const
{
    if (isScriptStage())
        return m_state.scriptQuantity;
    if (!m_state.localChildren.isEmpty())
        return int(m_state.localChildren.size());
    if (stages.value(m_state.currentStageIndex) == QStringLiteral("发布"))
        return int(m_state.publishLinks.size());
    return int(std::max<qint64>(liveTask().quantity, 1));
}

QString TaskDetailModel::deadlineText() const
{
    if (!m_state.hasDeadline)
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未定时")));
    return DateTexts::relativeDateTimeText(m_state.cardDeadline, QLocale(), false, m_clock);
}

ProjectPerson TaskDetailModel::childNextPerson(const TodayTask &child) const
{
    if (inTopicScriptOrShoot() && !m_state.splitNextWriters && hasId(m_state.sharedNextPerson))
        return m_state.sharedNextPerson;
    const auto it = m_state.editById.constFind(child.id);
    if (it != m_state.editById.cend() && hasId(*it))
        return *it;
    return {};
}

void TaskDetailModel::detectSplitWriters()
{
    QSet<QString> ids;
    for (const TodayTask &child : std::as_const(m_state.localChildren)) {
        const QString id = firstAssigneeId(child).trimmed();
        if (!id.isEmpty())
            ids.insert(id);
    }
    if (ids.size() >= 2)
        m_state.splitWriters = true;
}

void TaskDetailModel::detectSplitTimes()
{
    QList<std::optional<QDateTime>> dates;
    for (const TodayTask &child : std::as_const(m_state.localChildren)) {
        const auto it = m_state.childDeadlines.constFind(child.id);
        dates << (it != m_state.childDeadlines.cend() ? std::optional<QDateTime>(*it)
                                                      : child.dueDate);
    }
    if (timesDiffer(dates))
        m_state.splitTimes = true;
}

void TaskDetailModel::syncStageIndex()
{
    if (m_state.openedPhase.contains(QStringLiteral("剪辑"))) {
        m_state.currentStageIndex = 3;
        return;
    }
    const int index = stageIndex(liveTask().phase);
    if (index != m_state.currentStageIndex)
        m_state.currentStageIndex = index;
}

void TaskDetailModel::fillMissingTitleDrafts()
{
    for (const TodayTask &child : std::as_const(m_state.localChildren)) {
        if (!m_state.childTitleDrafts.contains(child.id))
            m_state.childTitleDrafts.insert(child.id, child.note);
    }
}

QString TaskDetailModel::primaryScriptLink() const
{
    for (const QString &entry : m_state.draftScripts) {
        const QString text = entry.trimmed();
        if (normalizedWebLink(text))
            return text;
    }
    if (!m_state.draftScripts.isEmpty())
        return m_state.draftScripts.first().trimmed();
    return m_state.draftScript;
}

bool TaskDetailModel::scriptLinkDiffers(const QString &text) const
{
    return text.trimmed() != primaryScriptLink();
}

bool TaskDetailModel::hasValidScriptLink() const
{
    for (const QString &entry : m_state.draftScripts) {
        if (normalizedWebLink(entry))
            return true;
    }
    return false;
}

bool TaskDetailModel::remarkChanged() const
{
    return m_state.draftContent.trimmed() != m_state.savedRemark;
}

std::pair<QString, TaskDetailDraft> TaskDetailModel::childDraft(int p, const TodayTask &c) const
{
    const TaskDetailState &s = m_state;
    TaskDetailDraft draft = taskDetailDraft(c);
    const auto saved = s.savedDrafts.constFind(c.id);
    if (saved != s.savedDrafts.cend())
        draft.version = saved->version;
    draft.title = childTitle(c);
    if (remarkChanged())
        draft.remark = s.draftContent.trimmed();
    if (isScriptStage() && p >= 0 && p < s.draftScripts.size())
        draft.scriptUrl = s.draftScripts.at(p).trimmed();
    if (isEditStage() || isPublishStage()) {
        if (p >= 0 && p < s.publishCaptions.size())
            draft.caption = s.publishCaptions.at(p).trimmed();
        if (p >= 0 && p < s.publishCovers.size())
            draft.cover = s.publishCovers.at(p).trimmed();
        if (p >= 0 && p < s.publishLinks.size())
            draft.publishUrl = s.publishLinks.at(p).trimmed();
    }
    if (s.splitTimes) {
        const auto it = s.childDeadlines.constFind(c.id);
        draft.dueAt = it != s.childDeadlines.cend() ? std::optional<QDateTime>(*it) : c.dueDate;
    } else if (s.hasDeadline) {
        draft.dueAt = s.cardDeadline;
    }
    if (draft.dueAt)
        draft.dueAt = TaskDetailDraft::minuteFloor(*draft.dueAt);
    const auto circled = s.childCompletedOverrides.constFind(c.id);
    draft.circled = circled != s.childCompletedOverrides.cend() ? *circled : c.stationCircled;
    return {c.id, draft};
}

QHash<QString, TaskDetailDraft> TaskDetailModel::currentDrafts() const
{
    QHash<QString, TaskDetailDraft> drafts;
    if (m_state.localChildren.isEmpty()) {
        const auto [key, draft] = childDraft(0, liveTask());
        drafts.insert(key, draft);
        return drafts;
    }
    for (int i = 0; i < m_state.localChildren.size(); ++i) {
        const auto [key, draft] = childDraft(i, m_state.localChildren.at(i));
        if (!drafts.contains(key))
            drafts.insert(key, draft);
    }
    return drafts;
}

bool TaskDetailModel::hasUnsavedEdits() const
{
    if (!m_state.draftReady)
        return false;
    for (const TodayTask &child : m_state.localChildren) {
        if (child.id.startsWith(localPrefix))
            return true;
    }
    if (isScriptStage()) {
        for (const QString &entry : m_state.draftScripts) {
            if (scriptLinkDiffers(entry))
                return true;
        }
    }
    if (!m_state.pendingDeletedChildren.isEmpty())
        return true;
    return !taskDetailDraftsEqual(currentDrafts(), m_state.savedDrafts);
}

bool TaskDetailModel::isChildDone(const TodayTask &child) const
{
    const auto it = m_state.childCompletedOverrides.constFind(child.id);
    return it != m_state.childCompletedOverrides.cend() ? *it : child.stationCircled;
}

QList<TodayTask> TaskDetailModel::completedChildren() const
{
    QList<TodayTask> done;
    for (const TodayTask &child : m_state.localChildren) {
        if (isChildDone(child))
            done << child;
    }
    return done;
}

QStringList TaskDetailModel::terminationTargetIds() const
{
    const QList<TodayTask> targets
        = m_state.localChildren.isEmpty() ? QList<TodayTask> {liveTask()} : m_state.localChildren;
    QStringList ids;
    for (const TodayTask &target : targets) {
        const QString id = targetServerId(target);
        if (id.isEmpty() || isPlaceholderId(id) || ids.contains(id))
            continue;
        ids << id;
    }
    return ids;
}

// Layout and closing.

void TaskDetailModel::prepareOnAppear()
{
    syncStageIndex();
    fillMissingTitleDrafts();
    detectSplitWriters();
    detectSplitTimes();
    TaskDetailState &s = m_state;
    if (!s.draftReady) {
        s.savedRemark = s.draftContent.trimmed();
        s.savedScriptValues.clear();
        for (const QString &entry : std::as_const(s.draftScripts))
            s.savedScriptValues << entry.trimmed();
        s.draftReady = true;
        s.savedDrafts = currentDrafts();
    }
    const bool firstAppearance = !m_appeared;
    m_appeared = true;
    emit changed();
    if (isEditStage())
        fetchChildPublishFields();
    if (firstAppearance)
        reloadInPublishContext();
}

void TaskDetailModel::requestClose()
{
    if (m_state.isWorking || m_state.primaryInFlight)
        return;
    endEditing();
    if (hasUnsavedEdits()) {
        m_state.showsDiscardPrompt = true;
        emit changed();
        return;
    }
    emit changed();
    emit closeRequested();
}

void TaskDetailModel::endEditing()
{
    TaskDetailState &s = m_state;
    s.isContentFocused = false;
    s.isScriptFocused = false;
    s.focusedScriptLink.reset();
    s.focusedScriptTitle.reset();
    s.focusedChildTitle.reset();
    if (s.isDeadlinePickerOpen || s.isCardDeadlineOpen)
        commitPickedDeadline();
    s.isDeadlinePickerOpen = false;
    s.isCardDeadlineOpen = false;
}

void TaskDetailModel::commitPickedDeadline()
{
    TaskDetailState &s = m_state;
    if (isEditingFrozen() || !s.deadlineWhenOpened)
        return;
    const QDateTime opening = *s.deadlineWhenOpened;
    s.deadlineWhenOpened.reset();
    if (sameMinute(s.deadline, opening)) {
        s.pickingNextDueChildId.reset();
        s.pickingDeadlineChildId.reset();
        s.deadline = s.cardDeadline;
        return;
    }
    if (s.pickingNextDueChildId) {
        s.childNextDues.insert(*s.pickingNextDueChildId, s.deadline);
        if (inTopicScriptShootOrEdit() && !s.splitNextTimes) {
            s.childNextDues.insert(TaskDetailState::sharedKey, s.deadline);
            for (const TodayTask &child : completedChildren())
                s.childNextDues.insert(child.id, s.deadline);
        }
        s.pickingNextDueChildId.reset();
    } else if (s.pickingDeadlineChildId) {
        s.childDeadlines.insert(*s.pickingDeadlineChildId, s.deadline);
        s.pickingDeadlineChildId.reset();
        s.deadline = s.cardDeadline;
        detectSplitTimes();
    } else {
        s.hasDeadline = true;
        s.cardDeadline = s.deadline;
        if (!s.splitTimes) {
            for (const TodayTask &child : std::as_const(s.localChildren))
                s.childDeadlines.insert(child.id, s.deadline);
        }
    }
    s.deadlineHint.reset();
    s.showsBlockingHint = false;
}

void TaskDetailModel::keepEditing()
{
    m_state.showsDiscardPrompt = false;
    emit changed();
}

void TaskDetailModel::discardEdits()
{
    m_state.showsDiscardPrompt = false;
    emit changed();
    emit closeRequested();
}

void TaskDetailModel::resetHistory()
{
    TaskDetailState &s = m_state;
    ++s.historyEpoch;
    s.taskHistory.clear();
    s.historyHint.clear();
    s.historyLoading = false;
    s.isHistoryPresented = false;
}

void TaskDetailModel::setFocusedScriptLink(std::optional<int> index)
{
    if (m_state.focusedScriptLink == index)
        return;
    m_state.focusedScriptLink = index;
    m_state.isScriptFocused = index.has_value();
    emit changed();
}

void TaskDetailModel::clearScriptHintsWhenLinked()
{
    if (hasValidScriptLink()) {
        m_state.showsBlockingHint = false;
        m_state.scriptHint.reset();
    }
}

// Change handlers: each runs only when its value differs from the one last seen.
void TaskDetailModel::onStoreChanged()
{
    if (!m_store)
        return;
    const quint64 generation = m_store->authenticationGeneration();
    if (generation != m_lastGeneration) {
        m_lastGeneration = generation;
        resetHistory();
    }
    const QString phase = liveTask().phase.trimmed();
    if (phase != m_lastLivePhase) {
        m_lastLivePhase = phase;
        syncStageIndex();
    }
    const QString publish = publishSignature();
    if (publish != m_lastPublishSignature) {
        m_lastPublishSignature = publish;
        applyLivePublishFields();
    }
    const QString remark = remarkSignature();
    if (remark != m_lastRemarkSignature) {
        m_lastRemarkSignature = remark;
        applyLiveRemark();
    }
    const QList<QString> ids = liveChildIds();
    if (ids != m_lastLiveChildIds) {
        m_lastLiveChildIds = ids;
        resyncFromTask(liveChildren(), false);
    }
    emit changed();
}

// Resync with the live task.

void TaskDetailModel::resyncFromTask(const QList<TodayTask> &given, bool force)
{
    TaskDetailState &s = m_state;
    if (hasUnsavedEdits() || s.primaryInFlight || s.isWorking || s.isAdvancePresented
        || given.isEmpty())
        return;
    const QList<TodayTask> children = uniqueById(given);
    QHash<QString, int> index;
    for (int i = 0; i < children.size(); ++i)
        index.insert(children.at(i).id, i);
    QList<TodayTask> merged;
    QSet<QString> taken;
    for (const TodayTask &local : std::as_const(s.localChildren)) {
        const auto it = index.constFind(local.id);
        if (it == index.cend() || taken.contains(local.id))
            continue;
        merged << children.at(*it);
        taken.insert(local.id);
    }
    for (const TodayTask &child : children) {
        if (!taken.contains(child.id)) {
            merged << child;
            taken.insert(child.id);
        }
    }
    QList<QString> mergedIds, localIds;
    for (const TodayTask &child : std::as_const(merged))
        mergedIds << child.id;
    for (const TodayTask &child : std::as_const(s.localChildren))
        localIds << child.id;
    if (!force && mergedIds == localIds)
        return;

    s.localChildren = merged;
    s.draftScripts.clear();
    s.publishCaptions.clear();
    s.publishCovers.clear();
    s.publishLinks.clear();
    s.childTitleDrafts.clear();
    s.childCompletedOverrides.clear();
    s.childDeadlines.clear();
    s.reviewStatuses.clear();
    s.scriptTitles.clear();
    s.scriptShooters.clear();
    QSet<QString> writers;
    QList<std::optional<QDateTime>> dues;
    std::optional<QDateTime> firstDue;
    for (int i = 0; i < merged.size(); ++i) {
        const TodayTask &child = merged.at(i);
        s.draftScripts << child.scriptUrl.value_or(QString());
        s.publishCaptions << child.caption.value_or(QString());
        s.publishCovers << child.coverURL.value_or(QString());
        s.publishLinks << child.publishUrl.value_or(QString());
        s.childTitleDrafts.insert(child.id, child.note);
        s.childCompletedOverrides.insert(child.id, child.stationCircled);
        if (child.dueDate) {
            s.childDeadlines.insert(child.id, *child.dueDate);
            if (!firstDue)
                firstDue = child.dueDate;
        }
        s.reviewStatuses.insert(i, child.reviewStatus.value_or(QString()));
        s.scriptTitles << child.note;
        s.scriptShooters << assigneePerson(child);
        if (!firstAssigneeId(child).isEmpty())
            writers.insert(firstAssigneeId(child));
        dues << child.dueDate;
    }
    s.savedScriptValues = s.draftScripts;
    s.scriptQuantity = int(merged.size());
    s.splitWriters = writers.size() >= 2;
    s.splitTimes = timesDiffer(dues);
    s.hasDeadline = firstDue.has_value();
    if (firstDue)
        s.cardDeadline = *firstDue;
    s.draftContent = TodayTask::joinedTaskRemarks(merged);
    s.savedRemark = s.draftContent.trimmed();
    s.savedDrafts.clear();
    s.savedDrafts = currentDrafts();
}

QString TaskDetailModel::publishSignature() const
{
    QStringList parts;
    for (const TodayTask &child : liveChildren()) {
        parts << child.id + QLatin1Char('|') + child.reviewStatus.value_or(QString())
                + QLatin1Char('|') + child.caption.value_or(QString()) + QLatin1Char('|')
                + child.coverURL.value_or(QString());
    }
    return parts.join(QLatin1Char(';'));
}

QString TaskDetailModel::remarkSignature() const
{
    QList<TodayTask> targets = liveChildren();
    if (targets.isEmpty())
        targets = {liveTask()};
    QStringList parts;
    for (const TodayTask &target : std::as_const(targets)) {
        const QString record = target.recordId.trimmed();
        parts << (record.isEmpty() ? target.id : record) + QLatin1Char('|') + target.taskRemark;
    }
    return parts.join(QLatin1Char(';'));
}

void TaskDetailModel::applyLivePublishFields()
{
    TaskDetailState &s = m_state;
    if (!isClosed() && canActOnTask() && !isAwaitingReview())
        return;
    const QList<TodayTask> children = liveChildren();
    for (int i = 0; i < children.size(); ++i) {
        const TodayTask &child = children.at(i);
        const QString status = child.reviewStatus.value_or(QString());
        if (!s.reviewStatuses.contains(i) || s.reviewStatuses.value(i) != status)
            s.reviewStatuses.insert(i, status);
        if (s.primaryInFlight || hasUnsavedEdits())
            continue;
        const QString caption = child.caption.value_or(QString());
        if (i < s.publishCaptions.size() && s.publishCaptions.at(i) != caption)
            s.publishCaptions[i] = caption;
        const QString cover = child.coverURL.value_or(QString()).trimmed();
        if (!cover.isEmpty() && i < s.publishCovers.size() && s.publishCovers.at(i) != cover)
            s.publishCovers[i] = cover;
    }
}

void TaskDetailModel::applyLiveRemark()
{
    TaskDetailState &s = m_state;
    if (s.isContentFocused || s.primaryInFlight || remarkChanged())
        return;
    const QList<TodayTask> live = liveChildren();
    const QList<TodayTask> targets = live.isEmpty() ? QList<TodayTask> {liveTask()} : live;
    const QString joined = TodayTask::joinedTaskRemarks(targets);
    if (s.draftContent != joined) {
        s.draftContent = joined;
        s.savedRemark = joined.trimmed();
        if (live.isEmpty())
            return;
        for (const TodayTask &child : live) {
            auto it = s.savedDrafts.find(child.id);
            if (it != s.savedDrafts.end())
                it->remark = child.taskRemark.trimmed();
        }
    }
    for (const TodayTask &child : live) {
        const QString key = targetServerId(child);
        for (TodayTask &local : s.localChildren) {
            if (targetServerId(local) == key) {
                local.taskRemark = child.taskRemark;
                break;
            }
        }
    }
}

QCoro::Task<void> TaskDetailModel::reloadInPublishContext()
{
    QPointer<TaskDetailModel> self(this);
    if (m_state.allowsRestore || !m_state.openedPhase.contains(QStringLiteral("发布")))
        co_return;
    const QString id = m_state.task.serverId();
    if (isPlaceholderId(id) || !m_store)
        co_return;
    const CancelToken cancel = m_cancel.token();
    bool stored = false;
    try {
        stored = co_await m_store->tasks().reloadTask(id, cancel);
    } catch (...) {
        co_return;
    }
    if (!self || cancel.isCancelled() || !stored)
        co_return;
    QList<TodayTask> children = liveChildren();
    if (children.isEmpty())
        children = {liveTask()};
    resyncFromTask(children, true);
    emit changed();
}

QCoro::Task<void> TaskDetailModel::fetchChildPublishFields()
{
    QPointer<TaskDetailModel> self(this);
    QPointer<SessionStore> store(m_store);
    if (!store || store->source() != SessionSource::Account || !(isEditStage() || isPublishStage()))
        co_return;
    const CancelToken cancel = m_cancel.token();
    const QList<TodayTask> targets
        = m_state.localChildren.isEmpty() ? QList<TodayTask> {liveTask()} : m_state.localChildren;
    for (const TodayTask &target : targets) {
        const QString id = targetServerId(target);
        if (id.isEmpty() || isPlaceholderId(id))
            continue;
        std::optional<KelvraTaskRecord> record;
        try {
            record = co_await store->tasks().fetchTaskRecord(id);
        } catch (...) { }
        if (!self || !store || cancel.isCancelled())
            co_return;
        if (!record)
            continue;
        // The record lands on the row that holds its child now, wherever that row moved.
        const std::optional<int> row = rowOfChild(target.id);
        if (!row)
            continue;
        applyServerPublishFields(*row, *record, m_state.localChildren.at(*row));
        emit changed();
    }
}

void TaskDetailModel::applyServerPublishFields(int i, const KelvraTaskRecord &r, const TodayTask &c)
{
    TaskDetailState &s = m_state;
    if (s.primaryInFlight || hasUnsavedEdits())
        return;
    const QString cover = r.coverURL.value_or(QString());
    if (i >= 0 && i < s.publishCovers.size() && !cover.isEmpty()) {
        const QString entry = s.publishCovers.at(i);
        if (entry.isEmpty() || entry.startsWith(QStringLiteral("own-cover:")))
            s.publishCovers[i] = cover;
    }
    const QString caption = r.caption.value_or(QString());
    if (i >= 0 && i < s.publishCaptions.size() && !caption.isEmpty()
        && s.publishCaptions.at(i).isEmpty())
        s.publishCaptions[i] = caption;
    if (r.reviewStatus && !r.reviewStatus->isEmpty())
        s.reviewStatuses.insert(i, *r.reviewStatus);
    if (r.title && !r.title->isEmpty()) {
        const auto it = s.childTitleDrafts.constFind(c.id);
        if (it == s.childTitleDrafts.cend() || it->trimmed().isEmpty())
            s.childTitleDrafts.insert(c.id, *r.title);
    }
    if (const std::optional<int> row = rowOfChild(c.id)) {
        TodayTask &local = s.localChildren[*row];
        if (r.coverURL)
            local.coverURL = r.coverURL;
        if (r.caption)
            local.caption = r.caption;
        if (r.reviewStatus)
            local.reviewStatus = r.reviewStatus;
    }
    s.savedDrafts = currentDrafts();
}

std::optional<int> TaskDetailModel::rowOfChild(const QString &id) const
{
    for (int i = 0; i < m_state.localChildren.size(); ++i) {
        if (m_state.localChildren.at(i).id == id)
            return i;
    }
    return std::nullopt;
}

// Local subtasks.

void TaskDetailModel::insertLocalChild(const TodayTask &child, const QString &id,
                                       const std::optional<QDateTime> &due,
                                       const std::optional<ProjectPerson> &nextPerson,
                                       const std::optional<QDateTime> &nextDue)
{
    TaskDetailState &s = m_state;
    s.localChildren << child;
    s.childTitleDrafts.insert(id, child.note);
    s.childCompletedOverrides.insert(id, false);
    if (due) {
        s.childDeadlines.insert(id, *due);
        s.hasDeadline = true;
        s.cardDeadline = *due;
    }
    if (nextPerson)
        s.editById.insert(id, *nextPerson);
    if (nextDue) {
        s.childNextDues.insert(id, *nextDue);
        if (inTopicScriptShootOrEdit() && !s.splitNextTimes)
            s.childNextDues.insert(TaskDetailState::sharedKey, *nextDue);
    }
    const int count = int(s.localChildren.size());
    s.scriptQuantity = count;
    s.scriptTitles << child.note;
    s.draftScripts << child.scriptUrl.value_or(QString());
    if (isScriptStage()) {
        const ProjectPerson person = nextPerson.value_or(ProjectPerson {});
        if (s.scriptShooters.size() < count)
            s.scriptShooters << person;
        else
            s.scriptShooters[count - 1] = person;
    }
    s.reviewStatuses.insert(count - 1, QString());
    s.publishLinks << QString();
    s.publishCovers << QString();
    s.publishCaptions << QString();
    s.showsBlockingHint = false;
    s.childHint.reset();
}

void TaskDetailModel::removeLocalChild(const TodayTask &child)
{
    TaskDetailState &s = m_state;
    const std::optional<int> found = rowOfChild(child.id);
    if (!found)
        return;
    const int row = *found;
    s.focusedChildTitle.reset();
    s.localChildren.removeAt(row);
    s.childTitleDrafts.remove(child.id);
    s.childCompletedOverrides.remove(child.id);
    s.childDeadlines.remove(child.id);
    s.childNextDues.remove(child.id);
    s.savingChildIds.remove(child.id);
    if (row < s.scriptTitles.size())
        s.scriptTitles.removeAt(row);
    if (row < s.draftScripts.size())
        s.draftScripts.removeAt(row);
    if (row < s.scriptShooters.size())
        s.scriptShooters.removeAt(row);
    s.scriptQuantity = std::max(1, int(s.localChildren.size()));
    QMap<int, QString> statuses;
    for (int i = 0; i < s.localChildren.size(); ++i)
        statuses.insert(i, s.reviewStatuses.value(i < row ? i : i + 1));
    s.reviewStatuses = statuses;
    for (QStringList *list : {&s.publishLinks, &s.publishCovers, &s.publishCaptions}) {
        if (row < list->size())
            list->removeAt(row);
        if (list->isEmpty())
            *list = QStringList {QString()};
    }
    s.editById.remove(child.id);
    s.showsBlockingHint = false;
}

void TaskDetailModel::setChildCompleted(const TodayTask &child, bool done)
{
    TaskDetailState &s = m_state;
    s.childCompletedOverrides.insert(child.id, done);
    const std::optional<int> row = rowOfChild(child.id);
    bool copyPlans = done;
    if (!row) {
        if (done) {
            TodayTask copy = child;
            copy.stationCircled = true;
            s.localChildren << copy;
            s.childCompletedOverrides.insert(child.id, true);
        }
    } else {
        s.localChildren[*row].stationCircled = done;
        if (done)
            s.completedSubtasks.insert(*row);
        else
            s.completedSubtasks.remove(*row);
    }
    if (copyPlans) {
        if (inTopicScriptShootOrEdit() && !s.splitNextTimes
            && s.childNextDues.contains(TaskDetailState::sharedKey))
            s.childNextDues.insert(child.id, s.childNextDues.value(TaskDetailState::sharedKey));
        if (inTopicScriptOrShoot() && !s.splitNextWriters && hasId(s.sharedNextPerson)) {
            s.editById.insert(child.id, s.sharedNextPerson);
            if (isScriptStage()) {
                if (const std::optional<int> at = rowOfChild(child.id)) {
                    growTo(s.scriptShooters, *at, s.sharedNextPerson);
                    s.scriptShooters[*at] = s.sharedNextPerson;
                }
            }
        }
    }
    s.showsBlockingHint = false;
    s.childHint.reset();
}

void TaskDetailModel::setScriptLinkText(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    const int count = std::max(1, int(m_state.localChildren.size()));
    m_state.draftScripts = QStringList();
    for (int i = 0; i < count; ++i)
        m_state.draftScripts << t;
    const bool changedScript = m_state.draftScript != t;
    m_state.draftScript = t;
    if (changedScript)
        clearScriptHintsWhenLinked();
    emit changed();
}

std::optional<AccountProject> TaskDetailModel::taskProject() const
{
    QList<AccountProject> projects = m_store->catalogProjects();
    projects << m_store->remoteProjects();
    return liveTask().matchingProject(projects);
}

std::optional<TaskDetailModel::CreationRequest>
TaskDetailModel::creationRequest(const QString &id, const TaskDetailDraft &draft) const
{
    CreationRequest request;
    if (isTopicStage())
        request.kind = QStringLiteral("选题");
    else if (isScriptStage())
        request.kind = QStringLiteral("脚本");
    else if (isShootStage())
        request.kind = QStringLiteral("拍摄");
    else if (isEditStage())
        request.kind = QStringLiteral("剪辑");
    else
        return std::nullopt;
    const TodayTask live = liveTask();
    const std::optional<AccountProject> project = taskProject();
    if (!live.projectIds.isEmpty())
        request.projectId = live.projectIds.first();
    else if (project)
        request.projectId = project->id;
    std::optional<TodayTask> child;
    if (const std::optional<int> row = rowOfChild(id))
        child = m_state.localChildren.at(*row);

    const ProjectPerson fallback = defaultChildAssignee();
    if (!draft.assigneeId.isEmpty())
        request.assigneeId = draft.assigneeId;
    else if (child && !child->assigneeIds.isEmpty())
        request.assigneeId = child->assigneeIds.first();
    else if (fallback.id)
        request.assigneeId = *fallback.id;
    else if (!live.assigneeIds.isEmpty())
        request.assigneeId = live.assigneeIds.first();
    else if (project && project->producerId)
        request.assigneeId = *project->producerId;

    if (draft.dueAt)
        request.dueAt = *draft.dueAt;
    else if (m_state.childDeadlines.contains(id))
        request.dueAt = m_state.childDeadlines.value(id);
    else if (child && child->dueDate)
        request.dueAt = *child->dueDate;
    else if (m_state.hasDeadline)
        request.dueAt = m_state.cardDeadline;
    else if (live.dueDate)
        request.dueAt = *live.dueDate;
    else
        request.dueAt = m_clock.now();
    request.title = draft.title;

    if (live.parentId) {
        request.parentId = live.parentId->trimmed();
    } else {
        for (const TodayTask &sibling : m_state.localChildren) {
            if (sibling.id != id) {
                if (sibling.parentId)
                    request.parentId = sibling.parentId->trimmed();
                break;
            }
        }
    }
    if (request.parentId && request.parentId->isEmpty())
        request.parentId.reset();
    return request;
}

QCoro::Task<TodayTask> TaskDetailModel::createLocalChild(QString id, TaskDetailDraft draft)
{
    const std::optional<CreationRequest> request = creationRequest(id, draft);
    if (!request)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "这条还不能添加")));
    if (request->projectId.isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "找不到关联项目")));
    if (request->assigneeId.isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "先选本任务负责人")));
    QPointer<TaskDetailModel> self(this);
    QPointer<SessionStore> store(m_store);
    m_state.savingChildIds.insert(id);
    emit changed();
    // The mark goes on every exit, also when the creation fails.
    const auto unmark = [self, id] {
        if (self) {
            self->m_state.savingChildIds.remove(id);
            emit self->changed();
        }
    };
    QList<TodayTask> created;
    try {
        if (!store)
            throw KelvraAPIError::unauthorized();
        created = co_await store->tasks().createTask(
            request->kind, request->projectId, request->assigneeId, request->dueAt,
            {request->title}, draft.scriptUrl, std::nullopt, request->parentId, draft.remark);
    } catch (...) {
        unmark();
        throw;
    }
    unmark();
    if (created.isEmpty())
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "添加未确认")));
    co_return created.first();
}

void TaskDetailModel::moveChildEntries(const QString &oldId, const QString &newId)
{
    TaskDetailState &s = m_state;
    const auto move = [&](auto &map) {
        if (map.contains(oldId))
            map.insert(newId, map.take(oldId));
    };
    move(s.childTitleDrafts);
    move(s.childCompletedOverrides);
    move(s.childDeadlines);
    move(s.childNextDues);
    move(s.editById);
}

void TaskDetailModel::adoptSavedChild(const QString &oldId, TodayTask created)
{
    TaskDetailState &s = m_state;
    const QString newId = created.id;
    moveChildEntries(oldId, newId);
    const bool done = s.childCompletedOverrides.contains(newId)
        ? s.childCompletedOverrides.value(newId)
        : s.childCompletedOverrides.value(oldId, false);
    created.stationCircled = done;
    if (const std::optional<int> existing = rowOfChild(newId)) {
        Q_UNUSED(existing)
        s.localChildren = removeChildren(s.localChildren, oldId);
        s.localChildren[*rowOfChild(newId)].stationCircled = done;
    } else if (const std::optional<int> row = rowOfChild(oldId)) {
        s.localChildren[*row] = created;
    } else {
        s.localChildren << created;
    }
    s.savingChildIds.remove(oldId);
    if (s.focusedChildTitle == oldId)
        s.focusedChildTitle = newId;
    emit changed();
}

// Subtask rows.

void TaskDetailModel::toggleChildCompletion(const TodayTask &child)
{
    if (isEditingFrozen() || m_state.savingChildIds.contains(child.id))
        return;
    setChildCompleted(child, !isChildDone(child));
    emit changed();
}

bool TaskDetailModel::canDeleteChild(const TodayTask &child) const
{
    const SessionPermissions &permissions = m_store->permissions();
    if (!permissions.canDeleteTasks() || isPublishStage()
        || child.phase.contains(QStringLiteral("发布")) || isEditingFrozen()
        || m_state.localChildren.size() < 2 || m_state.savingChildIds.contains(child.id))
        return false;
    if (permissions.canEditTasks())
        return true;
    const std::optional<KelvraAccount> &account = m_store->account();
    if (!account)
        return false;
    if (child.assigneeIds.contains(account->openId))
        return true;
    const QString name = account->name.trimmed();
    return !name.isEmpty() && name == child.assigneeName;
}

void TaskDetailModel::deleteChild(const TodayTask &child)
{
    if (!canDeleteChild(child))
        return;
    if (!child.id.startsWith(localPrefix))
        m_state.pendingDeletedChildren << child;
    removeLocalChild(child);
    emit changed();
}

bool TaskDetailModel::canAddChild() const
{
    return !m_state.isAddingChild
        && m_state.localChildren.size() < TaskDetailState::maxScriptQuantity;
}

void TaskDetailModel::addChild()
{
    TaskDetailState &s = m_state;
    if (s.isAddingChild || s.primaryInFlight || s.isWorking
        || s.localChildren.size() >= TaskDetailState::maxScriptQuantity)
        return;
    // Adding needs a signed-in account with the right to edit tasks; a guest is refused too.
    if (!m_store->account() || !m_store->permissions().canEditTasks()) {
        s.childHint = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没有添加任务的权限"));
        emit changed();
        return;
    }
    s.isAddingChild = true;
    std::optional<TodayTask> templ;
    if (!s.localChildren.isEmpty())
        templ = s.localChildren.first();
    const ProjectPerson person = defaultChildAssignee();
    const std::optional<QDateTime> due = defaultChildDeadline(templ);
    const std::optional<ProjectPerson> nextPerson = defaultChildNextPerson(templ);
    std::optional<QDateTime> nextDue;
    if (s.childNextDues.contains(TaskDetailState::sharedKey))
        nextDue = s.childNextDues.value(TaskDetailState::sharedKey);
    else if (templ && s.childNextDues.contains(templ->id))
        nextDue = s.childNextDues.value(templ->id);

    const TodayTask live = liveTask();
    TodayTask child;
    const QString id = localPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    child.id = id;
    child.recordId = id;
    child.phase = live.phase.trimmed();
    if (child.phase.isEmpty())
        child.phase = stages.value(s.currentStageIndex);
    child.status = live.status;
    child.project = live.project;
    child.deliveryTime = live.deliveryTime;
    child.statusColor = live.statusColor;
    child.producerName = live.producerName;
    child.producerAvatarUrl = live.producerAvatarUrl;
    child.producerAvatarColor = live.producerAvatarColor;
    child.producerId = live.producerId;
    child.parentId = live.parentId;
    child.projectIds = live.projectIds;
    child.quantity = 1;
    child.assigneeName = person.name;
    child.assigneeAvatarUrl = person.avatarUrl;
    child.assigneeAvatarColor = person.avatarColor;
    if (person.id)
        child.assigneeIds = {*person.id};
    child.dueDate = due;
    child.scriptUrl = primaryScriptLink();
    child.completedFlag = false;
    insertLocalChild(child, id, due, nextPerson, nextDue);
    s.isAddingChild = false;
    emit changed();
}

void TaskDetailModel::toggleSplitWriters()
{
    m_state.splitWriters = !m_state.splitWriters;
    if (!m_state.splitWriters)
        unifyChildAssignees();
    emit changed();
}

void TaskDetailModel::unifyChildAssignees()
{
    ProjectPerson person = m_state.selectedAssignee;
    for (const TodayTask &child : std::as_const(m_state.localChildren)) {
        const QString id = firstAssigneeId(child).trimmed();
        if (!id.isEmpty()) {
            person = assigneePerson(child);
            person.id = id;
            break;
        }
    }
    if (hasId(person))
        assignPersonToAllChildren(person);
}

QString TaskDetailModel::splitTimesToggleText() const
{
    if (!m_state.splitTimes)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "同一时间"));
    QList<std::optional<QDateTime>> times;
    for (const TodayTask &child : m_state.localChildren)
        times << childSplitTime(child);
    return timesDiffer(times) ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "不同时间"))
                              : QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "逐条设置"));
}

void TaskDetailModel::resizeScriptLists(int count)
{
    TaskDetailState &s = m_state;
    const ProjectPerson fill
        = inTopicScriptOrShoot() && !s.splitNextWriters && hasId(s.sharedNextPerson)
        ? s.sharedNextPerson
        : ProjectPerson {};
    while (s.scriptShooters.size() < count)
        s.scriptShooters << fill;
    while (s.scriptShooters.size() > std::max(count, 0))
        s.scriptShooters.removeLast();
    while (s.scriptTitles.size() < count)
        s.scriptTitles << QString();
    while (s.scriptTitles.size() > std::max(count, 0))
        s.scriptTitles.removeLast();
}

// Split planning.

QList<TodayTask> TaskDetailModel::childrenToAdvance() const
{
    QList<TodayTask> result;
    if (isTopicStage()) {
        for (const TodayTask &child : m_state.localChildren) {
            if (isChildDone(child) && !childTitle(child).isEmpty())
                result << child;
        }
    } else if (isScriptStage()) {
        result = completedChildren();
    } else if (isShootStage()) {
        for (const TodayTask &child : m_state.localChildren) {
            if (isChildDone(child) && childDeadline(child))
                result << child;
        }
    } else if (isEditStage()) {
        result = completedChildren();
    }
    return result;
}

std::optional<QString> TaskDetailModel::childNextPersonId(const TodayTask &child) const
{
    if (inTopicScriptOrShoot() && !m_state.splitNextWriters) {
        const QString shared = m_state.sharedNextPerson.id.value_or(QString()).trimmed();
        if (!shared.isEmpty())
            return shared;
    }
    const auto it = m_state.editById.constFind(child.id);
    if (it != m_state.editById.cend()) {
        const QString id = it->id.value_or(QString()).trimmed();
        if (!id.isEmpty())
            return id;
    }
    return std::nullopt;
}

std::optional<ProjectPerson> TaskDetailModel::plannedNextPerson(const TodayTask &child) const
{
    const auto qualifies = [](const ProjectPerson &person) {
        return hasId(person) || !person.name.trimmed().isEmpty();
    };
    const auto it = m_state.editById.constFind(child.id);
    if (it != m_state.editById.cend() && qualifies(*it))
        return *it;
    if (isScriptStage()) {
        const int position = rowOfChild(child.id).value_or(0);
        if (position < m_state.scriptShooters.size()
            && qualifies(m_state.scriptShooters.at(position)))
            return m_state.scriptShooters.at(position);
    }
    return std::nullopt;
}

std::optional<QString> TaskDetailModel::nextPersonKey(const TodayTask &child) const
{
    const std::optional<ProjectPerson> person = plannedNextPerson(child);
    if (!person)
        return std::nullopt;
    const QString id = person->id.value_or(QString()).trimmed();
    if (!id.isEmpty())
        return id;
    const QString avatar = person->avatarUrl.value_or(QString()).trimmed();
    if (!avatar.isEmpty())
        return QStringLiteral("avatar:") + avatar;
    const QString name = person->name.trimmed();
    if (!name.isEmpty())
        return QStringLiteral("name:") + name;
    return std::nullopt;
}

std::optional<QDateTime> TaskDetailModel::childNextDue(const TodayTask &child) const
{
    if (m_state.childNextDues.contains(child.id))
        return m_state.childNextDues.value(child.id);
    if (inTopicScriptShootOrEdit() && !m_state.splitNextTimes
        && m_state.childNextDues.contains(TaskDetailState::sharedKey))
        return m_state.childNextDues.value(TaskDetailState::sharedKey);
    return std::nullopt;
}

std::optional<QDateTime> TaskDetailModel::childOwnDeadline(const TodayTask &child) const
{
    if (m_state.childDeadlines.contains(child.id))
        return m_state.childDeadlines.value(child.id);
    return child.dueDate;
}

std::optional<QDateTime> TaskDetailModel::childDeadline(const TodayTask &child) const
{
    if (const std::optional<QDateTime> own = childOwnDeadline(child))
        return own;
    if (m_state.hasDeadline)
        return m_state.cardDeadline;
    return std::nullopt;
}

std::optional<QDateTime> TaskDetailModel::childSplitTime(const TodayTask &child) const
{
    if (m_state.splitTimes)
        return childOwnDeadline(child);
    if (m_state.hasDeadline)
        return m_state.cardDeadline;
    return child.dueDate;
}

QString TaskDetailModel::childDeadlineText(const TodayTask &child) const
{
    const std::optional<QDateTime> own = childOwnDeadline(child);
    if (!own)
        return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "未定时")));
    return DateTexts::relativeDateTimeText(*own, QLocale(), false, m_clock);
}

bool TaskDetailModel::isChildDeadlinePickerOpen(const QString &id) const
{
    return m_state.isDeadlinePickerOpen && m_state.pickingDeadlineChildId == id;
}

void TaskDetailModel::assignPersonToAllChildren(const ProjectPerson &person)
{
    if (!hasId(person))
        return;
    for (TodayTask &child : m_state.localChildren)
        giveAssignee(child, person);
    m_state.selectedAssignee = person;
}

void TaskDetailModel::setSharedNextPerson(const ProjectPerson &person)
{
    TaskDetailState &s = m_state;
    s.sharedNextPerson = person;
    for (const TodayTask &child : std::as_const(s.localChildren))
        s.editById.insert(child.id, person);
    if (isScriptStage()) {
        s.scriptShooters.clear();
        for (int i = 0; i < std::max(1, int(s.localChildren.size())); ++i)
            s.scriptShooters << person;
    }
    syncSplitNextWriters();
}

void TaskDetailModel::setChildNextPerson(const ProjectPerson &person, const QString &childId,
                                         int row)
{
    TaskDetailState &s = m_state;
    s.editById.insert(childId, person);
    if (isScriptStage() && row >= 0) {
        growTo(s.scriptShooters, row, ProjectPerson {});
        s.scriptShooters[row] = person;
    }
    if (inTopicScriptOrShoot() && !s.splitNextWriters) {
        setSharedNextPerson(person);
        return;
    }
    QSet<QString> ids;
    for (const TodayTask &child : childrenToAdvance()) {
        if (const std::optional<QString> id = childNextPersonId(child))
            ids.insert(*id);
    }
    if (ids.size() >= 2)
        s.splitNextWriters = true;
}

void TaskDetailModel::syncSplitNextWriters()
{
    const QList<TodayTask> advancing = childrenToAdvance();
    QSet<QString> keys;
    for (const TodayTask &child : advancing) {
        if (const std::optional<QString> key = nextPersonKey(child))
            keys.insert(*key);
    }
    if (keys.size() >= 2) {
        m_state.splitNextWriters = true;
        return;
    }
    if (!m_state.splitNextWriters && !advancing.isEmpty()) {
        if (const std::optional<ProjectPerson> person = plannedNextPerson(advancing.first()))
            m_state.sharedNextPerson = *person;
    }
}

void TaskDetailModel::toggleSplitNextWriters()
{
    m_state.splitNextWriters = !m_state.splitNextWriters;
    if (m_state.splitNextWriters)
        clearNextStationPeople();
    else
        unifyNextStation();
    m_state.advanceHint.reset();
    emit changed();
}

void TaskDetailModel::clearNextStationPeople()
{
    TaskDetailState &s = m_state;
    s.sharedNextPerson = {};
    for (const TodayTask &child : childrenToAdvance())
        s.editById.insert(child.id, ProjectPerson {});
    if (isScriptStage()) {
        const int count = std::max({int(s.scriptShooters.size()), int(s.localChildren.size()), 1});
        s.scriptShooters = QList<ProjectPerson>(count);
    }
}

void TaskDetailModel::unifyNextStation()
{
    TaskDetailState &s = m_state;
    const QList<TodayTask> advancing = childrenToAdvance();
    QList<ProjectPerson> candidates {s.sharedNextPerson};
    for (const TodayTask &child : advancing) {
        if (s.editById.contains(child.id))
            candidates << s.editById.value(child.id);
    }
    std::optional<ProjectPerson> found;
    for (const ProjectPerson &candidate : std::as_const(candidates)) {
        if (hasTrimmedId(candidate)) {
            found = candidate;
            break;
        }
    }
    if (found) {
        s.sharedNextPerson = *found;
        for (const TodayTask &child : std::as_const(s.localChildren))
            s.editById.insert(child.id, *found);
        if (isScriptStage()) {
            const int count = std::max(int(s.scriptShooters.size()), int(s.localChildren.size()));
            s.scriptShooters = QList<ProjectPerson>(count, *found);
        }
    } else {
        s.sharedNextPerson = {};
    }
    std::optional<QDateTime> date;
    if (s.childNextDues.contains(TaskDetailState::sharedKey)) {
        date = s.childNextDues.value(TaskDetailState::sharedKey);
    } else {
        for (const TodayTask &child : advancing) {
            if (s.childNextDues.contains(child.id)) {
                date = s.childNextDues.value(child.id);
                break;
            }
        }
    }
    if (date) {
        s.childNextDues.insert(TaskDetailState::sharedKey, *date);
        for (const TodayTask &child : std::as_const(s.localChildren))
            s.childNextDues.insert(child.id, *date);
    }
}

void TaskDetailModel::toggleSplitNextTimes()
{
    TaskDetailState &s = m_state;
    s.splitNextTimes = !s.splitNextTimes;
    if (!s.splitNextTimes) {
        const QList<TodayTask> advancing = childrenToAdvance();
        std::optional<QDateTime> date;
        if (s.childNextDues.contains(TaskDetailState::sharedKey)) {
            date = s.childNextDues.value(TaskDetailState::sharedKey);
        } else {
            for (const TodayTask &child : advancing) {
                if ((date = childNextDue(child)))
                    break;
            }
        }
        if (date) {
            s.childNextDues.insert(TaskDetailState::sharedKey, *date);
            for (const TodayTask &child : advancing)
                s.childNextDues.insert(child.id, *date);
        }
    }
    s.advanceHint.reset();
    emit changed();
}

void TaskDetailModel::toggleSplitTimes()
{
    TaskDetailState &s = m_state;
    s.splitTimes = !s.splitTimes;
    if (s.splitTimes) {
        if (s.hasDeadline) {
            for (const TodayTask &child : std::as_const(s.localChildren))
                s.childDeadlines.insert(child.id, s.cardDeadline);
        }
    } else {
        std::optional<QDateTime> common;
        if (s.hasDeadline) {
            common = s.cardDeadline;
        } else {
            // The first child in row order that has an own deadline, for a defined choice.
            for (const TodayTask &child : std::as_const(s.localChildren)) {
                if (s.childDeadlines.contains(child.id)) {
                    common = s.childDeadlines.value(child.id);
                    break;
                }
            }
            if (!common && !s.childDeadlines.isEmpty())
                common = s.childDeadlines.cbegin().value();
            if (!common) {
                for (const TodayTask &child : std::as_const(s.localChildren)) {
                    if (child.dueDate) {
                        common = child.dueDate;
                        break;
                    }
                }
            }
        }
        if (common) {
            s.cardDeadline = *common;
            s.hasDeadline = true;
            for (const TodayTask &child : std::as_const(s.localChildren))
                s.childDeadlines.insert(child.id, *common);
        }
    }
    emit changed();
}

void TaskDetailModel::applyPickedDate(const QDateTime &date)
{
    TaskDetailState &s = m_state;
    if (s.pickingNextDueChildId) {
        s.childNextDues.insert(*s.pickingNextDueChildId, date);
        if (inTopicScriptShootOrEdit() && !s.splitNextTimes) {
            s.childNextDues.insert(TaskDetailState::sharedKey, date);
            for (const TodayTask &child : completedChildren())
                s.childNextDues.insert(child.id, date);
        }
    } else if (s.pickingDeadlineChildId) {
        s.childDeadlines.insert(*s.pickingDeadlineChildId, date);
        detectSplitTimes();
    } else {
        s.hasDeadline = true;
        s.cardDeadline = date;
    }
    s.deadline = date;
    emit changed();
}

void TaskDetailModel::beginPickingChildDeadline(const TodayTask &child)
{
    TaskDetailState &s = m_state;
    if (isEditingFrozen())
        return;
    s.isContentFocused = false;
    s.deadlineHint.reset();
    s.pickingDeadlineChildId = child.id;
    QDateTime start = s.childDeadlines.contains(child.id) ? s.childDeadlines.value(child.id)
                                                          : child.dueDate.value_or(m_clock.now());
    if (isShootStage()) {
        if (const std::optional<QDateTime> next = childNextDue(child); next && *next < start)
            start = *next;
    }
    s.deadline = start;
    s.deadlineWhenOpened = start;
    s.isDeadlinePickerOpen = true;
    emit changed();
}

void TaskDetailModel::openStationDeadline()
{
    TaskDetailState &s = m_state;
    if (isEditingFrozen() || s.isSavingDeadline)
        return;
    s.isContentFocused = false;
    s.deadlineHint.reset();
    s.pickingNextDueChildId.reset();
    s.pickingDeadlineChildId.reset();
    s.deadline = s.hasDeadline ? s.cardDeadline : m_clock.now();
    s.deadlineWhenOpened = s.deadline;
    s.isCardDeadlineOpen = true;
    emit changed();
}

void TaskDetailModel::openPersonPicker(const std::function<void(TaskDetailState &)> &target)
{
    TaskDetailState &s = m_state;
    if (isEditingFrozen())
        return;
    s.isContentFocused = false;
    s.isScriptFocused = false;
    s.focusedScriptLink.reset();
    s.focusedScriptTitle.reset();
    s.focusedChildTitle.reset();
    s.pickingShooterIndex.reset();
    s.pickingChildId.reset();
    s.pickingEditorIndex.reset();
    s.pickingSharedNext = false;
    if (target)
        target(s);
    s.isAssigneePickerOpen = true;
    emit changed();
}

QString TaskDetailModel::childTitleText(const TodayTask &child) const
{
    return m_state.childTitleDrafts.value(child.id, child.note);
}

void TaskDetailModel::setChildTitleText(const QString &text, const TodayTask &child)
{
    QString result = text;
    result.remove(QLatin1Char('\n'));
    result.remove(QLatin1Char('\r'));
    m_state.childTitleDrafts.insert(child.id, result);
    if (const std::optional<int> row = rowOfChild(child.id)) {
        growTo(m_state.scriptTitles, *row, QString());
        m_state.scriptTitles[*row] = result;
    }
    emit changed();
}

QString TaskDetailModel::childTitle(const TodayTask &child) const
{
    const auto it = m_state.childTitleDrafts.constFind(child.id);
    return it != m_state.childTitleDrafts.cend() ? it->trimmed() : child.note.trimmed();
}

std::optional<QString> TaskDetailModel::childId(int index) const
{
    if (index >= 0 && index < m_state.localChildren.size())
        return m_state.localChildren.at(index).id;
    if (index == 0 && liveChildren().isEmpty())
        return m_state.task.serverId();
    return std::nullopt;
}

QString TaskDetailModel::publicationItemTaskId(const TodayTask &task)
{
    const QString id = task.serverId().trimmed();
    return id.isEmpty() ? task.id : id;
}

ProjectPerson TaskDetailModel::defaultChildAssignee() const
{
    for (const TodayTask &child : m_state.localChildren) {
        if (!firstAssigneeId(child).isEmpty())
            return assigneePerson(child);
    }
    const TodayTask live = liveTask();
    if (!firstAssigneeId(live).isEmpty())
        return assigneePerson(live);
    return assigneeOrProducer(live);
}

std::optional<QDateTime>
TaskDetailModel::defaultChildDeadline(const std::optional<TodayTask> &templ) const
{
    if (templ) {
        if (const std::optional<QDateTime> own = childOwnDeadline(*templ))
            return own;
    }
    if (m_state.hasDeadline)
        return m_state.cardDeadline;
    return liveTask().dueDate;
}

std::optional<ProjectPerson>
TaskDetailModel::defaultChildNextPerson(const std::optional<TodayTask> &templ) const
{
    if (inTopicScriptOrShoot() && !m_state.splitNextWriters && hasId(m_state.sharedNextPerson))
        return m_state.sharedNextPerson;
    if (templ && m_state.editById.contains(templ->id) && hasId(m_state.editById.value(templ->id)))
        return m_state.editById.value(templ->id);
    if (!m_state.scriptShooters.isEmpty() && hasId(m_state.scriptShooters.first()))
        return m_state.scriptShooters.first();
    return std::nullopt;
}

// The person picker.

ProjectPerson TaskDetailModel::currentPickedPerson() const
{
    const TaskDetailState &s = m_state;
    if (s.pickingChildId) {
        for (const TodayTask &child : s.localChildren) {
            if (child.id == *s.pickingChildId)
                return assigneePerson(child);
        }
        for (const TodayTask &child : liveChildren()) {
            if (child.id == *s.pickingChildId)
                return assigneePerson(child);
        }
        return {};
    }
    if (s.pickingSharedNext)
        return s.sharedNextPerson;
    if (s.pickingEditorIndex) {
        if (const std::optional<QString> id = childId(*s.pickingEditorIndex))
            return s.editById.value(*id);
        return {};
    }
    return s.selectedAssignee;
}

bool TaskDetailModel::isPickedPerson(const ProjectPerson &person) const
{
    const ProjectPerson chosen = currentPickedPerson();
    if (person.id && chosen.id)
        return *person.id == *chosen.id;
    if (!person.name.isEmpty())
        return person.name == chosen.name;
    return false;
}

void TaskDetailModel::pickPerson(const ProjectPerson &person)
{
    TaskDetailState &s = m_state;
    const ProjectPerson chosen = currentPickedPerson();
    if (isPickedPerson(person) && hasId(chosen)) {
        setPersonPopoverPresented(false);
        return;
    }
    if (!hasId(person))
        return;
    if (s.pickingSharedNext) {
        setSharedNextPerson(person);
    } else if (s.pickingEditorIndex) {
        const int row = *s.pickingEditorIndex;
        if (const std::optional<QString> id = childId(row)) {
            setChildNextPerson(person, *id, row);
            if (isShootStage()) {
                std::optional<TodayTask> child;
                if (const std::optional<int> at = rowOfChild(*id))
                    child = s.localChildren.at(*at);
                if (child && !childDeadline(*child)) {
                    setPersonPopoverPresented(false);
                    beginPickingChildDeadline(*child);
                    return;
                }
            }
        }
    } else if (s.pickingChildId) {
        if (const std::optional<int> row = rowOfChild(*s.pickingChildId))
            giveAssignee(s.localChildren[*row], person);
        detectSplitWriters();
        s.childHint.reset();
        s.assigneeHint.reset();
        s.showsBlockingHint = false;
    } else {
        assignPersonToAllChildren(person);
        s.assigneeHint.reset();
        s.showsBlockingHint = false;
    }
    setPersonPopoverPresented(false);
}

bool TaskDetailModel::personPopoverIsPresented(
    const std::function<bool(const TaskDetailState &)> &row) const
{
    return m_state.isAssigneePickerOpen && row(m_state);
}

void TaskDetailModel::setPersonPopoverPresented(bool presented)
{
    TaskDetailState &s = m_state;
    if (presented) {
        s.isAssigneePickerOpen = true;
    } else {
        s.isAssigneePickerOpen = false;
        s.pickingShooterIndex.reset();
        s.pickingChildId.reset();
        s.pickingEditorIndex.reset();
        s.pickingSharedNext = false;
    }
    emit changed();
}

void TaskDetailModel::setDeadlinePopoverPresented(bool presented)
{
    if (presented || !m_state.isDeadlinePickerOpen)
        return;
    m_state.isDeadlinePickerOpen = false;
    commitPickedDeadline();
    emit changed();
}

void TaskDetailModel::setCardDeadlinePresented(bool presented)
{
    if (presented || !m_state.isCardDeadlineOpen)
        return;
    m_state.isCardDeadlineOpen = false;
    commitPickedDeadline();
    emit changed();
}

// Texts and links.

void TaskDetailModel::setRemarkText(const QString &text)
{
    static const auto breaks = [](const QString &value) {
        qsizetype count = 0;
        for (const QChar c : value) {
            const char16_t u = c.unicode();
            if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029)
                ++count;
        }
        return count;
    };
    TaskDetailState &s = m_state;
    if (breaks(text) == breaks(s.draftContent) + 1 && text.size() == s.draftContent.size() + 1) {
        // A typed Return ends the editing and stores no line break.
        QString result = text;
        for (qsizetype i = result.size() - 1; i >= 0; --i) {
            const char16_t u = result.at(i).unicode();
            if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029) {
                result.remove(i, 1);
                break;
            }
        }
        s.draftContent = result;
        s.isContentFocused = false;
    } else {
        s.draftContent = text;
    }
    emit changed();
}

QString TaskDetailModel::captionText(int row) const
{
    return m_state.publishCaptions.value(row);
}

void TaskDetailModel::setCaptionText(int row, const QString &text)
{
    if (row < 0)
        return;
    growTo(m_state.publishCaptions, row, QString());
    m_state.publishCaptions[row] = text;
    emit changed();
}

QString TaskDetailModel::publishLinkText(int row) const
{
    return m_state.publishLinks.value(row);
}

void TaskDetailModel::setPublishLinkText(int row, const QString &text)
{
    if (row < 0)
        return;
    QString value = text;
    value.remove(QLatin1Char('\n'));
    value.remove(QLatin1Char('\r'));
    growTo(m_state.publishLinks, row, QString());
    m_state.publishLinks[row] = value;
    emit changed();
}

void TaskDetailModel::filterPublishLink(int row)
{
    if (row < 0 || row >= m_state.publishLinks.size())
        return;
    if (const std::optional<QString> link = firstWebLink(m_state.publishLinks.at(row))) {
        m_state.publishLinks[row] = *link;
        emit changed();
    }
}

std::optional<QString> TaskDetailModel::openableLink(const QString &text)
{
    return normalizedWebLink(text.trimmed());
}

// Outcome hints.

void TaskDetailModel::beginTerminationWork(const QString &reason)
{
    m_state.isWorking = true;
    m_state.terminateReason = reason;
    m_state.terminateHint.reset();
    emit changed();
}

void TaskDetailModel::showTerminationFailure(const KelvraAPIError &error)
{
    m_state.isWorking = false;
    const QString text = error.userMessage();
    m_state.terminateHint = text.isEmpty()
        ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "终止失败，理由已保留，请重试"))
        : text;
    emit changed();
}

void TaskDetailModel::showRestoreFailure(const KelvraAPIError &error)
{
    m_state.isWorking = false;
    const QString text = error.userMessage();
    m_state.restoreHint
        = text.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "没有恢复到现行任务")) : text;
    emit changed();
}

// Header, restore and history.

QString TaskDetailModel::projectName() const
{
    const QString t = liveTask().project.trimmed();
    const std::optional<AccountProject> project = taskProject();
    const QString p = project ? project->name.trimmed() : QString();
    if (t.isEmpty())
        return p;
    return t.startsWith(QStringLiteral("rec")) && !p.isEmpty() ? p : t;
}

ProjectPerson TaskDetailModel::projectLeader() const
{
    const std::optional<AccountProject> project = taskProject();
    const TodayTask &task = m_state.task;
    ProjectPerson leader;
    const QString producer = project ? project->producer.trimmed() : QString();
    leader.name = producer.isEmpty() ? task.producerName : producer;
    leader.avatarUrl = project && project->producerAvatarUrl ? project->producerAvatarUrl
                                                             : task.producerAvatarUrl;
    const QString colour = project ? project->producerAvatarColor.trimmed() : QString();
    leader.avatarColor = colour.isEmpty() ? task.producerAvatarColor : colour;
    const QString id = project && project->producerId ? project->producerId->trimmed() : QString();
    leader.id = id.isEmpty() ? task.producerId.value_or(QString()) : id;
    return leader;
}

bool TaskDetailModel::showsTerminateButton() const
{
    const TodayTask live = liveTask();
    return m_store->permissions().canEditPublish() && !m_state.allowsRestore && !live.isCompleted()
        && !live.terminated && !m_state.didFinishFlow && canActOnTask();
}

bool TaskDetailModel::showsRestoreButton() const
{
    return m_state.allowsRestore && m_store->permissions().canManageTasks();
}

void TaskDetailModel::askRestore()
{
    if (m_state.isWorking)
        return;
    m_state.isRestoreConfirmPresented = true;
    emit changed();
}

void TaskDetailModel::cancelRestore()
{
    m_state.isRestoreConfirmPresented = false;
    emit changed();
}

QCoro::Task<void> TaskDetailModel::restoreTask()
{
    QPointer<TaskDetailModel> self(this);
    QPointer<SessionStore> store(m_store);
    if (m_state.isWorking)
        co_return;
    m_state.isRestoreConfirmPresented = false;
    m_state.isWorking = true;
    m_state.restoreHint.reset();
    emit changed();
    const QStringList ids = terminationTargetIds();
    for (const QString &id : ids) {
        try {
            if (!store)
                throw KelvraAPIError::unauthorized();
            co_await store->tasks().restoreTasks({id});
        } catch (const KelvraAPIError &error) {
            if (self)
                self->showRestoreFailure(error);
            co_return;
        } catch (const TaskCancelled &) {
            if (self)
                self->showRestoreFailure(KelvraAPIError::unavailable(QString()));
            co_return;
        } catch (...) {
            if (self)
                self->showRestoreFailure(KelvraAPIError::unavailable(QString()));
            co_return;
        }
        if (!self)
            co_return;
    }
    if (!self)
        co_return;
    m_state.isWorking = false;
    emit changed();
    emit closeRequested();
}

QList<TodayTask> TaskDetailModel::historyTargets() const
{
    if (!m_store || !m_store->permissions().isSuperAdmin())
        return {};
    const QList<TodayTask> source
        = m_state.localChildren.isEmpty() ? QList<TodayTask> {liveTask()} : m_state.localChildren;
    QList<TodayTask> targets;
    QSet<QString> seen;
    for (const TodayTask &task : source) {
        const QString id = task.serverId();
        if (isPlaceholderId(id) || seen.contains(id))
            continue;
        seen.insert(id);
        targets << task;
    }
    return targets;
}

void TaskDetailModel::openHistory()
{
    if (m_state.isWorking || m_state.primaryInFlight)
        return;
    m_state.taskHistory.clear();
    m_state.historyHint.clear();
    m_state.isHistoryPresented = true;
    emit changed();
    loadHistory();
}

void TaskDetailModel::closeHistory()
{
    if (!m_state.isHistoryPresented)
        return;
    m_state.isHistoryPresented = false;
    ++m_state.historyEpoch;
    emit changed();
}

QCoro::Task<void> TaskDetailModel::loadHistory()
{
    QPointer<TaskDetailModel> self(this);
    QPointer<SessionStore> store(m_store);
    if (!store)
        co_return;
    const int epoch = ++m_state.historyEpoch;
    const quint64 generation = store->authenticationGeneration();
    const QList<TodayTask> targets = historyTargets();
    m_state.historyLoading = true;
    m_state.historyHint.clear();
    m_state.taskHistory.clear();
    emit changed();
    const auto current = [&] {
        return self && store && store->authenticationGeneration() == generation
            && self->m_state.historyEpoch == epoch && self->m_state.isHistoryPresented;
    };
    QStringList lines;
    bool failed = false;
    for (const TodayTask &target : targets) {
        if (!current())
            break;
        const QString record = target.recordId.trimmed();
        const QString id = record.isEmpty() ? target.id : record;
        QStringList fetched;
        try {
            fetched = co_await store->tasks().fetchTaskHistory(id);
        } catch (const KelvraAPIError &error) {
            if (current())
                self->m_state.historyHint = error.userMessage();
            failed = true;
        } catch (...) {
            if (current())
                self->m_state.historyHint = KelvraAPIError::defaultMessage();
            failed = true;
        }
        if (failed)
            break;
        for (const QString &line : std::as_const(fetched))
            lines << (targets.size() >= 2 ? target.note + QLatin1Char('\n') + line : line);
    }
    if (!failed && current() && self->m_store->permissions().isSuperAdmin())
        self->m_state.taskHistory = lines;
    if (self && self->m_state.historyEpoch == epoch) {
        self->m_state.historyLoading = false;
        emit self->changed();
    }
}
