#include "NoticePageModel.h"
#include "DetachedTask.h"

#include "Clock.h"
#include "DetachedWork.h"
#include "HandleNoticeSearch.h"
#include "IOSNotificationSettings.h"
#include "KelvraAccount.h"
#include "NoticeBoard.h"
#include "NotificationDestination.h"
#include "PageContext.h"
#include "SessionStore.h"
#include "StoreFailure.h"

#include <QTextBoundaryFinder>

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
    for (const qsizetype position : handlePositions(items, tab))
        shown << items.at(position);
    return shown;
}

QList<qsizetype> NoticePageModel::handlePositions(const QList<NoticeItem> &all, const QString &tab)
{
    QList<qsizetype> positions;
    const bool everything = tab == QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全部"));
    positions.reserve(all.size());
    for (qsizetype position = 0; position < all.size(); ++position) {
        if (everything || handleTab(all.at(position).kind) == tab)
            positions << position;
    }
    return positions;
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

    if (item.kind == NoticeKind::Publish || item.task.nextStation() == Stage::Publish) {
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

qint64 NoticePageModel::expectedVersion(const TodayTask &task) const
{
    return m_state.openedVersions.value(task.serverId(), task.version);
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

namespace {

QCoro::Task<void> runHandleTask(QCoro::Task<void> work)
{
    const DetachedWork::Guard running;
    try {
        co_await std::move(work);
    } catch (...) {
        // The flows report through the page's state; nothing else is left to do.
        logDroppedFailure("NoticePageModel: a flow");
    }
}

} // namespace

void NoticePageModel::startHandleTask(QCoro::Task<void> work)
{
    runHandleTask(std::move(work));
}
