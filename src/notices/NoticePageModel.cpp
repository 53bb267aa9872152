#include "NoticePageModel.h"

#include "Clock.h"
#include "DetachedWork.h"
#include "HandleLookups.h"
#include "HandleNoticeSearch.h"
#include "HandleNotices.h"
#include "IOSNotificationSettings.h"
#include "KelvraAPIError.h"
#include "KelvraAccount.h"
#include "NoticeBoard.h"
#include "NotificationDestination.h"
#include "PageContext.h"
#include "PermissionModule.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "TaskOperations.h"
#include "TaskReads.h"
#include "TaskStageOperations.h"

#include <QTextBoundaryFinder>

namespace {

const char *const changedTaskKey = QT_TRANSLATE_NOOP("Kelvra", "任务已变化，请关闭后重新查看");
const char *const changedRightsKey
    = QT_TRANSLATE_NOOP("Kelvra", "任务或权限已变化，请关闭后重新查看");

QString key(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

const QString NoticePageModel::sharedKey = QStringLiteral("shared");

NoticePageModel::NoticePageModel(SessionStore &store, const Clock &clock, NoticeBoard &board,
                                 IOSNotificationSettings *notificationSettings, OpenTask onOpen,
                                 QObject *parent)
    : PageModel(parent)
    , m_store(&store)
    , m_clock(clock)
    , m_board(board)
    , m_settings(notificationSettings)
    , m_onOpen(std::move(onOpen))
{
    m_seenGeneration = store.authenticationGeneration();
    watchSources();
}

NoticePageModel::NoticePageModel(const PageContext &context, QObject *parent)
    : NoticePageModel(
        *context.store, *context.clock, NoticeBoard::shared(), &IOSNotificationSettings::shared(),
        [open = context.openTask](const TodayTask &task) {
            if (open)
                open(task, false);
        },
        parent)
{ }

void NoticePageModel::resetToDefaults()
{
    // Flows still running find their generation or panel gone and leave the state alone.
    m_state = NoticePageState();
    emitChanged();
    takePendingDestination();
}

void NoticePageModel::watchSources()
{
    connect(m_store, &SessionStore::changed, this, &NoticePageModel::storeChanged);
    connect(&m_board, &NoticeBoard::revisionChanged, this, &NoticePageModel::itemsChanged);
    if (m_settings) {
        connect(m_settings, &IOSNotificationSettings::changed, this,
                &NoticePageModel::takePendingDestination);
        // A destination set before the page was made is opened once now.
        QMetaObject::invokeMethod(this, &NoticePageModel::takePendingDestination,
                                  Qt::QueuedConnection);
    }
}

void NoticePageModel::storeChanged()
{
    if (!m_store)
        return;
    const quint64 generation = m_store->authenticationGeneration();
    if (generation != m_seenGeneration) {
        m_seenGeneration = generation;
        resetForAccountChange();
    }
    // The board drops its cached list on the same signal; the list is read once it has.
    QMetaObject::invokeMethod(this, &NoticePageModel::itemsChanged, Qt::QueuedConnection);
}

void NoticePageModel::takePendingDestination()
{
    if (!m_settings)
        return;
    if (const std::optional<NotificationDestination> destination
        = m_settings->pendingHandleDestination())
        openPendingHandleDestination(*destination);
}

void NoticePageModel::emitChanged()
{
    emit changed();
}

SessionStore &NoticePageModel::store() const
{
    return *m_store;
}

bool NoticePageModel::isSignedIn() const
{
    return m_store && m_store->isSignedIn();
}

QList<NoticeItem> NoticePageModel::allHandleItems() const
{
    if (!m_store)
        return {};
    return m_board.noticeItems(*m_store, false);
}

QList<NoticeItem> NoticePageModel::handleItems(const QString &tab) const
{
    const QList<NoticeItem> items = allHandleItems();
    if (tab == QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全部")))
        return items;
    QList<NoticeItem> shown;
    for (const NoticeItem &item : items) {
        if (handleTab(item.kind) == tab)
            shown << item;
    }
    return shown;
}

void NoticePageModel::setHandleTab(const QString &tab)
{
    if (m_state.handleTab == tab)
        return;
    m_state.handleTab = tab;
    emitChanged();
}

QList<TodayTask> NoticePageModel::workItems(const TodayTask &task) const
{
    return task.children.isEmpty() ? QList<TodayTask> {task} : task.children;
}

void NoticePageModel::openHandleItem(const NoticeItem &item)
{
    if (m_state.reviewItem || m_state.dispatchItem)
        return;
    std::optional<NoticeItem> found;
    const QString wanted = item.id();
    for (const NoticeItem &candidate : allHandleItems()) {
        if (candidate.id() == wanted) {
            found = candidate;
            break;
        }
    }
    if (!found)
        return;
    const NoticeItem &notice = *found;
    const QList<TodayTask> work = workItems(notice.task);

    m_state.remarkDraft = TodayTask::joinedTaskRemarks(work);
    m_state.openedRemark = m_state.remarkDraft;
    m_state.openedVersions.clear();
    for (const TodayTask &task : work)
        m_state.openedVersions.insert(task.serverId(), task.version);
    m_state.handleTitles.clear();
    m_state.reviewCaptionDrafts.clear();
    m_state.remarkFocused = false;

    const bool dispatchKinds
        = notice.kind == NoticeKind::Dispatch || notice.kind == NoticeKind::Publish;
    if (notice.kind == NoticeKind::Review) {
        m_state.reviewHint.reset();
        m_state.reviewing = false;
        m_state.reviewCaptionFocus.reset();
        m_state.returnReason.clear();
        m_state.returnHint.reset();
        m_state.showingReturnReason = false;
        m_state.reviewItem = notice;
    } else if (!dispatchKinds && !notice.task.dispatchHold) {
        emitChanged();
        if (m_onOpen)
            m_onOpen(notice.task);
        return;
    } else {
        prepareDispatch(notice, work);
        m_state.dispatchItem = notice;
    }
    emitChanged();
}

void NoticePageModel::prepareDispatch(const NoticeItem &item, const QList<TodayTask> &work)
{
    m_state.splitDispatchPeople = false;
    m_state.splitDispatchTimes = false;
    m_state.sharedPersonBeforeSplit.reset();
    m_state.sharedTimeBeforeSplit.reset();
    m_state.sharedTimeCaptured = false;
    m_state.dispatchPersonIds.clear();
    m_state.dispatchDues.clear();
    m_state.dispatchHint.reset();
    m_state.pickingPersonKey.reset();
    m_state.pickingTimeKey.reset();

    if (item.kind == NoticeKind::Publish
        || item.task.dispatchNext == QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布"))) {
        QList<AccountProject> projects = m_store->catalogProjects();
        projects += m_store->remoteProjects();
        std::optional<QString> producer;
        for (const AccountProject &project : projects) {
            if (item.task.belongsToProject(project.id, project.name)) {
                producer = project.producerId;
                break;
            }
        }
        if (!producer)
            producer = item.task.producerId;
        const QString person = producer.value_or(QString());
        m_state.dispatchPersonIds.insert(sharedKey, person);
        for (const TodayTask &task : work)
            m_state.dispatchPersonIds.insert(task.serverId(), person);
    }

    m_state.dispatchTerminationTargets.clear();
    m_state.terminatedDispatchIDs.clear();
    m_state.dispatchTerminationReason.clear();
    m_state.dispatchTerminationHint.reset();
    m_state.showingDispatchTermination = false;
    m_state.terminatingDispatch = false;
    m_state.dispatchTerminationGeneration = m_store->authenticationGeneration();
}

void NoticePageModel::resetForAccountChange()
{
    m_state.showingReturnReason = false;
    m_state.returnReason.clear();
    m_state.returnHint.reset();
    m_state.reviewing = false;
    m_state.reviewItem.reset();
    m_state.dispatchItem.reset();
    // A dispatch of the previous account no longer writes to the page, so its busy flag goes
    // here; otherwise the next dispatch would stay refused.
    m_state.dispatching = false;
    m_state.showingDispatchTermination = false;
    m_state.terminatingDispatch = false;
    m_state.dispatchTerminationTargets.clear();
    m_state.terminatedDispatchIDs.clear();
    m_state.dispatchTerminationGeneration.reset();
    emitChanged();
}

void NoticePageModel::openPendingHandleDestination(const NotificationDestination &destination)
{
    // Consumed first, whatever follows.
    if (m_settings && m_settings->pendingHandleDestination())
        m_settings->setPendingHandleDestination(std::nullopt);
    if (!m_store || !m_store->account())
        return;
    // Account keys on both sides: a padded or blank open id still matches its own tap.
    if (!destination.belongsTo(*m_store))
        return;
    if (m_state.reviewItem || m_state.dispatchItem)
        return;
    if (const std::optional<NoticeItem> item
        = HandleNoticeSearch::handleNoticeFor(allHandleItems(), destination.taskIDs))
        openHandleItem(*item);
}

QCoro::Task<void> NoticePageModel::refreshHandleCentre()
{
    QPointer<SessionStore> store = m_store;
    if (!store || store->source() != SessionSource::Account)
        co_return;
    co_await store->requestFullRefresh();
}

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
    if (station == QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布")))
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
    if (m_state.dispatchItem->kind == NoticeKind::Publish)
        return true;
    return m_state.dispatchItem->task.dispatchNext
        == QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布"));
}

QList<ProjectPerson> NoticePageModel::assignablePeople() const
{
    QList<ProjectPerson> people;
    if (!m_store)
        return people;
    for (const KelvraPerson &person : m_store->directoryPeople()) {
        const QString id = person.id.value_or(QString()).trimmed();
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
        if (person.id == producerId)
            return person;
    }
    const QString name = task ? task->producerName.trimmed() : QString();
    if (producerId.isEmpty() && name.isEmpty())
        return std::nullopt;
    return ProjectPerson {
        name.isEmpty() ? QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "项目负责人")) : name,
        task->producerAvatarUrl, producerId.isEmpty() ? std::nullopt : std::optional(producerId),
        task->producerAvatarColor};
}

void NoticePageModel::beginReviewReturn()
{
    m_state.remarkFocused = false;
    m_state.reviewCaptionFocus.reset();
    m_state.showingReturnReason = true;
    emitChanged();
}

void NoticePageModel::closeReview()
{
    m_state.reviewItem.reset();
    emitChanged();
}

void NoticePageModel::cancelReturnReason()
{
    m_state.showingReturnReason = false;
    emitChanged();
}

bool NoticePageModel::canCloseReview() const
{
    return !m_state.reviewing && !m_state.showingReturnReason;
}

bool NoticePageModel::canCloseReturnPrompt() const
{
    return !m_state.reviewing;
}

qint64 NoticePageModel::expectedVersion(const TodayTask &task) const
{
    return m_state.openedVersions.value(task.serverId(), task.version);
}

QString NoticePageModel::failureText(const KelvraAPIError &error, const QString &fallback) const
{
    if (error.kind() == KelvraAPIError::Kind::Forbidden
        || error.kind() == KelvraAPIError::Kind::Unavailable)
        return error.message();
    return fallback;
}

qsizetype NoticePageModel::visibleLength(const QString &text)
{
    const QString trimmed = text.trimmed();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QCoro::Task<void> NoticePageModel::returnReview()
{
    const QList<TodayTask> tasks = currentReviewTasks();
    if (tasks.isEmpty() || m_state.reviewing)
        co_return;
    const QString reason = m_state.returnReason.trimmed();
    if (reason.isEmpty() || visibleLength(reason) > 2000) {
        m_state.returnHint = key(QT_TRANSLATE_NOOP("Kelvra", "请填写退回修改的原因（最多2000字）"));
        emitChanged();
        co_return;
    }
    QPointer<NoticePageModel> self(this);
    QPointer<SessionStore> store = m_store;
    const quint64 generation = store->authenticationGeneration();
    m_state.reviewing = true;
    m_state.returnHint.reset();
    emitChanged();

    const TodayTask &target = tasks.first();
    std::optional<KelvraAPIError> failure;
    try {
        co_await store->taskStages().returnScreen(target.serverId(), reason,
                                                  expectedVersion(target));
    } catch (const KelvraAPIError &error) {
        failure = error;
    }
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    if (failure) {
        m_state.returnHint = failure->userMessage();
    } else {
        m_state.showingReturnReason = false;
        m_state.reviewItem.reset();
    }
    m_state.reviewing = false;
    emitChanged();
}

QCoro::Task<void> NoticePageModel::passReview()
{
    if (!m_state.reviewItem || m_state.reviewing)
        co_return;
    const QList<TodayTask> tasks = currentReviewTasks();
    QPointer<NoticePageModel> self(this);
    QPointer<SessionStore> store = m_store;
    const quint64 generation = store->authenticationGeneration();
    m_state.reviewing = true;
    m_state.remarkFocused = false;
    m_state.reviewCaptionFocus.reset();
    m_state.reviewHint.reset();
    emitChanged();

    std::optional<KelvraAPIError> failure;
    try {
        co_await saveHandleEdits(tasks);
        for (const TodayTask &task : tasks) {
            if (!self || !store || store->authenticationGeneration() != generation)
                throw KelvraAPIError::unauthorized();
            const TodayTask live = liveTask(task);
            if (live.dispatchNext == QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布")))
                continue;
            co_await store->taskStages().passScreen(task.serverId(), expectedVersion(task), false);
        }
    } catch (const KelvraAPIError &error) {
        failure = error;
    }
    // Nothing of the page is written after an account change, as in the return.
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    m_state.reviewing = false;
    if (failure)
        m_state.reviewHint
            = failureText(*failure, key(QT_TRANSLATE_NOOP("Kelvra", "审核没有写上")));
    else
        m_state.reviewItem.reset();
    emitChanged();
}

void NoticePageModel::closeDispatch()
{
    m_state.pickingPersonKey.reset();
    m_state.pickingTimeKey.reset();
    m_state.dispatchItem.reset();
    m_state.showingDispatchTermination = false;
    emitChanged();
}

bool NoticePageModel::canCloseDispatch() const
{
    return !m_state.dispatching && !m_state.terminatingDispatch
        && !m_state.showingDispatchTermination;
}

bool NoticePageModel::dispatchPrimaryBusy() const
{
    return m_state.dispatching || m_state.terminatingDispatch
        || !m_state.terminatedDispatchIDs.isEmpty();
}

bool NoticePageModel::canTerminateDispatch(const TodayTask &task) const
{
    if (HandleNotices::handleKind(task) != NoticeKind::Dispatch)
        return false;
    if (!m_store || !m_store->account())
        return false;
    const QString openId = m_store->account()->openId.trimmed();
    if (openId.isEmpty())
        return false;
    if (m_store->permissions().canEditPublish())
        return true;
    QList<AccountProject> projects = m_store->catalogProjects();
    projects += m_store->remoteProjects();
    for (const AccountProject &project : projects) {
        if (task.belongsToProject(project.id, project.name))
            return project.producerId && project.producerId->trimmed() == openId;
    }
    return false;
}

bool NoticePageModel::offersDispatchTermination() const
{
    if (!m_state.dispatchItem || m_state.dispatchItem->kind != NoticeKind::Dispatch)
        return false;
    for (const TodayTask &task : dispatchTargets()) {
        if (canTerminateDispatch(liveTask(task)))
            return true;
    }
    return false;
}

void NoticePageModel::beginDispatchTermination()
{
    if (m_state.dispatching || m_state.terminatingDispatch)
        return;
    if (!m_state.dispatchItem || m_state.dispatchItem->kind != NoticeKind::Dispatch)
        return;
    if (!m_state.terminatedDispatchIDs.isEmpty()) {
        m_state.showingDispatchTermination = true;
        emitChanged();
        return;
    }
    QList<TodayTask> live;
    for (const TodayTask &task : dispatchTargets())
        live << liveTask(task);
    bool allowed = !live.isEmpty();
    for (const TodayTask &task : live)
        allowed = allowed && canTerminateDispatch(task);
    if (!allowed) {
        m_state.dispatchHint = key(changedRightsKey);
        emitChanged();
        return;
    }
    m_state.dispatchTerminationTargets = HandleLookups::distinctServerIds(live);
    m_state.terminatedDispatchIDs.clear();
    m_state.dispatchTerminationReason.clear();
    m_state.dispatchTerminationHint.reset();
    m_state.dispatchTerminationGeneration = m_store->authenticationGeneration();
    m_state.pickingPersonKey.reset();
    m_state.pickingTimeKey.reset();
    m_state.remarkFocused = false;
    m_state.showingDispatchTermination = true;
    emitChanged();
}

void NoticePageModel::cancelDispatchTermination()
{
    m_state.showingDispatchTermination = false;
    emitChanged();
}

QCoro::Task<void> NoticePageModel::terminateDispatch()
{
    if (m_state.dispatching || m_state.terminatingDispatch)
        co_return;
    if (!m_state.dispatchItem || m_state.dispatchItem->kind != NoticeKind::Dispatch)
        co_return;
    if (m_state.dispatchTerminationTargets.isEmpty())
        co_return;
    QPointer<NoticePageModel> self(this);
    QPointer<SessionStore> store = m_store;
    if (!m_state.dispatchTerminationGeneration
        || *m_state.dispatchTerminationGeneration != store->authenticationGeneration())
        co_return;
    const QString reason = m_state.dispatchTerminationReason.trimmed();
    if (reason.isEmpty() || visibleLength(reason) > 40) {
        m_state.dispatchTerminationHint
            = key(QT_TRANSLATE_NOOP("Kelvra", "请填写终止原因，最多40字"));
        emitChanged();
        co_return;
    }
    const quint64 generation = store->authenticationGeneration();
    m_state.terminatingDispatch = true;
    m_state.dispatchTerminationHint.reset();
    emitChanged();

    const QStringList targets = m_state.dispatchTerminationTargets;
    std::optional<KelvraAPIError> failure;
    for (const QString &id : targets) {
        if (m_state.terminatedDispatchIDs.contains(id))
            continue;
        if (store->authenticationGeneration() != generation)
            co_return;
        const std::optional<TodayTask> live = store->taskReads().remoteTaskById(id);
        if (!live) {
            failure = KelvraAPIError::unavailable(
                key(QT_TRANSLATE_NOOP("Kelvra", "找不到任务，请关闭后重新查看")));
            break;
        }
        if (live->terminated) {
            m_state.terminatedDispatchIDs.insert(id);
            continue;
        }
        if (!canTerminateDispatch(*live)) {
            failure = KelvraAPIError::unavailable(key(changedRightsKey));
            break;
        }
        try {
            co_await store->tasks().terminateTask(id, reason);
        } catch (const KelvraAPIError &error) {
            failure = error;
        }
        if (!self || !store || store->authenticationGeneration() != generation)
            co_return;
        if (failure)
            break;
        m_state.terminatedDispatchIDs.insert(id);
        emitChanged();
    }
    if (failure) {
        m_state.dispatchTerminationHint = failure->userMessage();
        if (!m_state.terminatedDispatchIDs.isEmpty())
            m_state.dispatchHint = key(
                QT_TRANSLATE_NOOP("Kelvra", "部分任务已终止，请继续终止剩余任务或关闭后重新查看"));
        m_state.terminatingDispatch = false;
        emitChanged();
        co_return;
    }
    m_state.showingDispatchTermination = false;
    closeDispatch();
    m_state.terminatingDispatch = false;
    emitChanged();
}

QCoro::Task<void> NoticePageModel::sendDispatch()
{
    const QList<TodayTask> items = dispatchTargets();
    if (items.isEmpty())
        co_return;
    if (m_state.dispatching || m_state.terminatingDispatch)
        co_return;
    if (m_state.showingDispatchTermination || !m_state.terminatedDispatchIDs.isEmpty())
        co_return;
    const bool publish = isPublishDispatch();
    if (publish) {
        for (const TodayTask &item : items) {
            if (isCaptionMissing(item)) {
                m_state.dispatchHint = key(QT_TRANSLATE_NOOP("Kelvra", "请填写发布文案后再派单"));
                emitChanged();
                co_return;
            }
        }
    }
    QPointer<NoticePageModel> self(this);
    QPointer<SessionStore> store = m_store;
    const quint64 generation = store->authenticationGeneration();

    QList<TaskStageOperations::DispatchItem> triples;
    for (const TodayTask &item : items) {
        const QString itemKey = item.serverId();
        if (const std::optional<TodayTask> live = store->taskReads().remoteTaskById(itemKey)) {
            const std::optional<NoticeKind> kind = HandleNotices::handleKind(*live);
            if (!kind)
                continue;
            if (!m_state.dispatchItem || *kind != m_state.dispatchItem->kind) {
                m_state.dispatchHint = key(changedTaskKey);
                emitChanged();
                co_return;
            }
        }
        const QString personKey = m_state.splitDispatchPeople ? itemKey : sharedKey;
        const QString timeKey = m_state.splitDispatchTimes ? itemKey : sharedKey;
        QString assignee;
        if (publish) {
            if (item.producerId)
                assignee = *item.producerId;
            else
                assignee = m_state.dispatchPersonIds.value(sharedKey);
        } else {
            assignee = dispatchPersonId(personKey);
        }
        assignee = assignee.trimmed();
        if (!publish && assignee.isEmpty()) {
            m_state.dispatchHint = key(QT_TRANSLATE_NOOP("Kelvra", "请指定负责人"));
            emitChanged();
            co_return;
        }
        const std::optional<QDateTime> due = dispatchDue(timeKey);
        if (!due) {
            m_state.dispatchHint = key(QT_TRANSLATE_NOOP("Kelvra", "请选择截止时间"));
            emitChanged();
            co_return;
        }
        triples << TaskStageOperations::DispatchItem {itemKey, assignee, *due};
    }

    m_state.dispatching = true;
    m_state.dispatchHint.reset();
    emitChanged();
    std::optional<KelvraAPIError> failure;
    try {
        co_await saveHandleEdits(items);
        if (!self || !store || store->authenticationGeneration() != generation)
            throw KelvraAPIError::unauthorized();
        co_await store->taskStages().dispatchTask(triples);
    } catch (const KelvraAPIError &error) {
        failure = error;
    }
    // After an account change nothing of the page is written.
    if (!self || !store || store->authenticationGeneration() != generation)
        co_return;
    m_state.dispatching = false;
    if (failure)
        m_state.dispatchHint
            = failureText(*failure, key(QT_TRANSLATE_NOOP("Kelvra", "派单没有写上")));
    else
        m_state.dispatchItem.reset();
    emitChanged();
}

QCoro::Task<void> NoticePageModel::saveHandleEdits(QList<TodayTask> tasks)
{
    if (tasks.isEmpty())
        co_return;
    QPointer<NoticePageModel> self(this);
    QPointer<SessionStore> store = m_store;
    const quint64 generation = store->authenticationGeneration();
    for (const TodayTask &task : tasks) {
        if (!self || !store || store->authenticationGeneration() != generation)
            throw KelvraAPIError::unauthorized();
        const TodayTask live = liveTask(task);
        const QString taskKey = task.serverId();

        const QString title = m_state.handleTitles.contains(taskKey)
            ? m_state.handleTitles.value(taskKey).trimmed()
            : HandleLookups::defaultHandleTitle(task).trimmed();
        std::optional<QString> content;
        if (title != HandleLookups::defaultHandleTitle(live))
            content = title;

        std::optional<QString> caption;
        if (m_state.reviewCaptionDrafts.contains(taskKey)) {
            const QString draft = m_state.reviewCaptionDrafts.value(taskKey).trimmed();
            if (draft != live.caption.value_or(QString()).trimmed())
                caption = draft;
        }

        std::optional<QString> remark;
        if (m_state.remarkDraft != m_state.openedRemark) {
            const QString draft = m_state.remarkDraft.trimmed();
            if (draft != live.taskRemark.trimmed())
                remark = draft;
        }

        co_await store->tasks().updateTaskTexts(taskKey, content, caption, remark,
                                                expectedVersion(task));
        if (!self || !store)
            throw KelvraAPIError::unauthorized();
        const std::optional<TodayTask> stored = store->taskReads().remoteTaskById(taskKey);
        m_state.openedVersions.insert(taskKey, stored ? stored->version : task.version);
    }
}

QString NoticePageModel::dispatchPersonId(const QString &key) const
{
    const QString at = m_state.splitDispatchPeople ? key : sharedKey;
    return m_state.dispatchPersonIds.value(at);
}

std::optional<QDateTime> NoticePageModel::dispatchDue(const QString &key) const
{
    const QString at = m_state.splitDispatchTimes ? key : sharedKey;
    const auto found = m_state.dispatchDues.constFind(at);
    if (found == m_state.dispatchDues.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> NoticePageModel::storedDispatchPersonId(const TodayTask &task) const
{
    const auto found = m_state.dispatchPersonIds.constFind(task.serverId());
    if (found == m_state.dispatchPersonIds.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QDateTime> NoticePageModel::storedDispatchDue(const TodayTask &task) const
{
    const auto found = m_state.dispatchDues.constFind(task.serverId());
    if (found == m_state.dispatchDues.constEnd())
        return std::nullopt;
    return *found;
}

bool NoticePageModel::isCaptionMissing(const TodayTask &task) const
{
    return captionText(task).trimmed().isEmpty();
}

QString NoticePageModel::dispatchDueText(const QDateTime &date) const
{
    return HandleLookups::dispatchDueText(date, m_clock, QLocale());
}

void NoticePageModel::setDispatchPerson(const QString &personId, const QString &key)
{
    if (key == sharedKey || !m_state.splitDispatchPeople) {
        m_state.dispatchPersonIds.insert(sharedKey, personId);
        for (const TodayTask &task : dispatchTargets())
            m_state.dispatchPersonIds.insert(task.serverId(), personId);
    } else {
        m_state.dispatchPersonIds.insert(key, personId);
    }
    m_state.dispatchHint.reset();
    emitChanged();
}

void NoticePageModel::setDispatchDue(const QDateTime &date, const QString &key)
{
    if (key == sharedKey || !m_state.splitDispatchTimes) {
        m_state.dispatchDues.insert(sharedKey, date);
        for (const TodayTask &task : dispatchTargets())
            m_state.dispatchDues.insert(task.serverId(), date);
    } else {
        m_state.dispatchDues.insert(key, date);
    }
    m_state.dispatchHint.reset();
    emitChanged();
}

void NoticePageModel::toggleSplitDispatchPeople()
{
    if (!m_state.splitDispatchPeople) {
        const auto shared = m_state.dispatchPersonIds.constFind(sharedKey);
        m_state.sharedPersonBeforeSplit = shared == m_state.dispatchPersonIds.constEnd()
            ? std::nullopt
            : std::optional(*shared);
    }
    m_state.splitDispatchPeople = !m_state.splitDispatchPeople;
    m_state.pickingPersonKey.reset();
    if (m_state.splitDispatchPeople) {
        m_state.dispatchPersonIds.remove(sharedKey);
        for (const TodayTask &task : dispatchTargets())
            m_state.dispatchPersonIds.insert(task.serverId(), QString());
    } else {
        std::optional<QString> person = m_state.sharedPersonBeforeSplit;
        if (!person) {
            for (const TodayTask &task : dispatchTargets()) {
                const std::optional<QString> stored = storedDispatchPersonId(task);
                if (stored && !stored->isEmpty()) {
                    person = stored;
                    break;
                }
            }
        }
        setDispatchPerson(person.value_or(QString()), sharedKey);
        m_state.sharedPersonBeforeSplit.reset();
    }
    m_state.dispatchHint.reset();
    emitChanged();
}

void NoticePageModel::toggleSplitDispatchTimes()
{
    if (!m_state.splitDispatchTimes) {
        const auto shared = m_state.dispatchDues.constFind(sharedKey);
        m_state.sharedTimeBeforeSplit
            = shared == m_state.dispatchDues.constEnd() ? std::nullopt : std::optional(*shared);
        m_state.sharedTimeCaptured = true;
    }
    m_state.splitDispatchTimes = !m_state.splitDispatchTimes;
    m_state.pickingTimeKey.reset();
    if (m_state.splitDispatchTimes) {
        m_state.dispatchDues.clear();
    } else {
        std::optional<QDateTime> due;
        if (m_state.sharedTimeCaptured) {
            due = m_state.sharedTimeBeforeSplit;
        } else {
            for (const TodayTask &task : dispatchTargets()) {
                if ((due = storedDispatchDue(task)))
                    break;
            }
        }
        if (due)
            setDispatchDue(*due, sharedKey);
        else
            m_state.dispatchDues.clear();
        m_state.sharedTimeBeforeSplit.reset();
        m_state.sharedTimeCaptured = false;
    }
    m_state.dispatchHint.reset();
    emitChanged();
}

void NoticePageModel::openPersonPicker(const QString &key)
{
    m_state.pickingTimeKey.reset();
    m_state.pickingPersonKey = key;
    emitChanged();
}

void NoticePageModel::pickDispatchPerson(const ProjectPerson &person, const QString &key)
{
    setDispatchPerson(person.id.value_or(QString()).trimmed(), key);
    m_state.pickingPersonKey.reset();
    emitChanged();
}

void NoticePageModel::openTimePicker(const QString &key)
{
    m_state.pickingPersonKey.reset();
    if (!dispatchDue(key))
        setDispatchDue(m_clock.now(), key);
    m_state.pickingTimeKey = key;
    emitChanged();
}

void NoticePageModel::personPickerClosed(const QString &key)
{
    if (m_state.pickingPersonKey != key)
        return;
    m_state.pickingPersonKey.reset();
    emitChanged();
}

void NoticePageModel::timePickerClosed(const QString &key)
{
    if (m_state.pickingTimeKey != key)
        return;
    m_state.pickingTimeKey.reset();
    emitChanged();
}

void NoticePageModel::clearDispatchHint()
{
    if (!m_state.dispatchHint)
        return;
    m_state.dispatchHint.reset();
    emitChanged();
}

QString NoticePageModel::handleTitle(const TodayTask &task) const
{
    const QString taskKey = task.serverId();
    if (m_state.handleTitles.contains(taskKey))
        return m_state.handleTitles.value(taskKey);
    return HandleLookups::defaultHandleTitle(task);
}

void NoticePageModel::setHandleTitle(const QString &key, const QString &text)
{
    m_state.handleTitles.insert(key, text);
    emitChanged();
}

QString NoticePageModel::captionText(const TodayTask &task) const
{
    const QString taskKey = task.serverId();
    if (m_state.reviewCaptionDrafts.contains(taskKey))
        return m_state.reviewCaptionDrafts.value(taskKey);
    return liveTask(task).caption.value_or(QString());
}

void NoticePageModel::setCaptionDraft(const QString &key, const QString &text)
{
    m_state.reviewCaptionDrafts.insert(key, text);
    emitChanged();
}

void NoticePageModel::setCaptionFocus(const std::optional<QString> &key)
{
    m_state.reviewCaptionFocus = key;
}

void NoticePageModel::setRemarkDraft(const QString &text)
{
    m_state.remarkDraft = text;
    emitChanged();
}

void NoticePageModel::setRemarkFocused(bool focused)
{
    m_state.remarkFocused = focused;
}

void NoticePageModel::setReturnReason(const QString &text)
{
    m_state.returnReason = text;
    emitChanged();
}

void NoticePageModel::setDispatchTerminationReason(const QString &text)
{
    m_state.dispatchTerminationReason = text;
    emitChanged();
}

namespace {

QCoro::Task<void> runHandleTask(QCoro::Task<void> work)
{
    const DetachedWork::Guard running;
    try {
        co_await std::move(work);
    } catch (...) {
        // The flows report through the page's state; nothing else is left to do.
    }
}

} // namespace

void NoticePageModel::startHandleTask(QCoro::Task<void> work)
{
    runHandleTask(std::move(work));
}
