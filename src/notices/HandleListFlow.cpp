/*
 * Lists the handle items by tab and routes an opened one to the review panel, the dispatch panel
 * or the task detail. A tap on a row and a notification's destination both end in openHandleItem,
 * which looks the item up again, starts the drafts and then opens the panel. The review and
 * dispatch flows' states act as a shared lock: while either holds an item, nothing else opens. The
 * sibling flows are reached through the context, so they must be set before an item is opened.
 */
#include "HandleListFlow.h"

#include "HandleDispatchFlow.h"
#include "HandleDraftFlow.h"
#include "HandleFlowContext.h"
#include "HandleLookups.h"
#include "HandleNoticeSearch.h"
#include "HandleReviewFlow.h"
#include "HandleTerminationFlow.h"
#include "IOSNotificationSettings.h"
#include "KelvraAccount.h"
#include "NoticeBoard.h"
#include "NotificationDestination.h"
#include "SessionStore.h"

HandleListFlow::HandleListFlow(const HandleFlowContext &context,
                               IOSNotificationSettings *notificationSettings, OpenTask onOpen,
                               QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_settings(notificationSettings)
    , m_onOpen(std::move(onOpen))
{
    // The first look is queued so that it runs from the event loop and not inside this
    // constructor, because it can reach the other flows through the context.
    if (m_settings) {
        connect(m_settings, &IOSNotificationSettings::changed, this,
                &HandleListFlow::takePendingDestination);
        // A destination set before the page was made is opened once now.
        QMetaObject::invokeMethod(this, &HandleListFlow::takePendingDestination,
                                  Qt::QueuedConnection);
    }
}

void HandleListFlow::reset()
{
    m_state = State();
}

void HandleListFlow::takePendingDestination()
{
    if (!m_settings)
        return;
    // The destination is held in a local copy, since the call below clears the one in the settings
    // while still reading its argument.
    if (const std::optional<NotificationDestination> destination
        = m_settings->pendingHandleDestination())
        openPendingHandleDestination(*destination);
}

QList<NoticeItem> HandleListFlow::allHandleItems() const
{
    if (!m_context.store)
        return {};
    return m_context.board->noticeItems(*m_context.store, false);
}

QList<NoticeItem> HandleListFlow::shownHandleItems() const
{
    if (!m_context.store || !m_context.board)
        return {};
    return m_context.board->shownHandleNotices(*m_context.store);
}

QList<NoticeItem> HandleListFlow::handleItems(const QString &tab) const
{
    const QList<NoticeItem> items = allHandleItems();
    if (tab == QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全部")))
        return items;
    QList<NoticeItem> shown;
    for (const qsizetype position : handlePositions(items, tab))
        shown << items.at(position);
    return shown;
}

// Positions come back in ascending order and are valid only for the list passed in: if items 1 and
// 3 of four belong to the tab, the result is {1, 3}.
QList<qsizetype> HandleListFlow::handlePositions(const QList<NoticeItem> &all, const QString &tab)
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

void HandleListFlow::setHandleTab(const QString &tab)
{
    if (m_state.handleTab == tab)
        return;
    m_state.handleTab = tab;
    m_context.changed();
}

void HandleListFlow::openHandleItem(const NoticeItem &item)
{
    if (m_context.reviews->state().reviewItem || m_context.dispatch->state().dispatchItem)
        return;
    // The caller's item may be out of date, so the current list is searched by id and its copy is
    // used. An item that has left the list opens nothing.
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
    const QList<TodayTask> work = HandleLookups::workItems(notice.task);
    // The drafts start before either panel opens, so no panel begins with the texts or versions of
    // the item opened before.
    m_context.drafts->startFor(work);

    // A dispatch hold sends an item of another kind to the dispatch panel too; without one, such
    // an item goes to the task detail and no panel is opened.
    const bool dispatchKinds
        = notice.kind == NoticeKind::Dispatch || notice.kind == NoticeKind::Publish;
    if (notice.kind == NoticeKind::Review) {
        m_context.reviews->open(notice);
    } else if (!dispatchKinds && !notice.task.dispatchHold()) {
        m_context.changed();
        if (m_onOpen)
            m_onOpen(notice.task);
        return;
    } else {
        m_context.dispatch->open(notice, work);
        m_context.terminations->startFor();
    }
    m_context.changed();
}

void HandleListFlow::openPendingHandleDestination(const NotificationDestination &destination)
{
    // Consumed first, whatever follows.
    if (m_settings && m_settings->pendingHandleDestination())
        m_settings->setPendingHandleDestination(std::nullopt);
    if (!m_context.store || !m_context.store->account())
        return;
    // Account keys on both sides: a padded or blank open id still matches its own tap.
    if (!destination.belongsTo(*m_context.store))
        return;
    // The destination is already consumed here, so one that arrives while a panel is open is
    // dropped and does not open later.
    if (m_context.reviews->state().reviewItem || m_context.dispatch->state().dispatchItem)
        return;
    if (const std::optional<NoticeItem> item
        = HandleNoticeSearch::handleNoticeFor(allHandleItems(), destination.taskIDs))
        openHandleItem(*item);
}

QCoro::Task<void> HandleListFlow::refreshHandleCentre()
{
    QPointer<SessionStore> store = m_context.store;
    // Only an account session is refreshed; for any other source the coroutine finishes at once.
    if (!store || store->source() != SessionSource::Account)
        co_return;
    co_await store->requestFullRefresh();
}
