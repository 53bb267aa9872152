/*
 * Ties the flows of the handle centre to one shared context and turns store and board signals into
 * the two signals the views listen to. A store change first closes the panels if the account's
 * generation moved, then ends as itemsChanged, either queued or after the board has built its
 * list. State of the page itself is announced by changed instead. The flows run detached through
 * startHandleTask, so a view neither waits for one nor receives its exceptions.
 */
#include "NoticePageModel.h"

#include "DetachedTask.h"
#include "DetachedWork.h"
#include "HandleDispatchFlow.h"
#include "HandleDraftFlow.h"
#include "HandleReviewFlow.h"
#include "HandleTerminationFlow.h"
#include "IOSNotificationSettings.h"
#include "KelvraAccount.h"
#include "NoticeBoard.h"
#include "PageContext.h"
#include "PermissionModule.h"
#include "SessionStore.h"
#include "TaskReads.h"

NoticePageModel::NoticePageModel(SessionStore &store, const Clock &clock, NoticeBoard &board,
                                 IOSNotificationSettings *notificationSettings, OpenTask onOpen,
                                 QObject *parent)
    : PageModel(parent)
    , m_context {&store, &clock, &board, [this] { emit changed(); }}
    , m_list(new HandleListFlow(m_context, notificationSettings, std::move(onOpen), this))
    , m_drafts(new HandleDraftFlow(m_context, this))
    , m_reviews(new HandleReviewFlow(m_context, this))
    , m_dispatch(new HandleDispatchFlow(m_context, this))
    , m_terminations(new HandleTerminationFlow(m_context, this))
{
    // The context is filled in once all five flows exist, so a flow's constructor can't yet reach
    // a sibling through it.
    m_context.list = m_list;
    m_context.drafts = m_drafts;
    m_context.reviews = m_reviews;
    m_context.dispatch = m_dispatch;
    m_context.terminations = m_terminations;
    // Read before the signal is connected, so the first store change isn't mistaken for a change
    // of account.
    m_seenGeneration = store.authenticationGeneration();
    connect(&store, &SessionStore::changed, this, &NoticePageModel::storeChanged);
    connect(&board, &NoticeBoard::revisionChanged, this, &NoticePageModel::itemsChanged);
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
    m_list->reset();
    m_drafts->reset();
    m_reviews->reset();
    m_dispatch->reset();
    m_terminations->reset();
    emit changed();
    // Taken after the resets, which would otherwise undo whatever it sets in the flows.
    m_list->takePendingDestination();
}

void NoticePageModel::storeChanged()
{
    if (!m_context.store)
        return;
    const quint64 generation = m_context.store->authenticationGeneration();
    // Handled before the list, so panels of the former account are closed before the new items are
    // announced.
    if (generation != m_seenGeneration) {
        m_seenGeneration = generation;
        resetForAccountChange();
    }
    // The board drops its cached list on the same signal; the list is read once it has. A list
    // that moved is built beside the GUI thread, and the page shows the one it has until then.
    if (m_context.board->handleListStands(*m_context.store))
        QMetaObject::invokeMethod(this, &NoticePageModel::itemsChanged, Qt::QueuedConnection);
    else
        runDetached(prepareItems(), "NoticePageModel: the handle list");
}

QCoro::Task<void> NoticePageModel::prepareItems()
{
    // The model may be destroyed while the board prepares, so members are used before the wait and
    // the signal is sent only if the model is still there.
    QPointer<NoticePageModel> self(this);
    co_await m_context.board->prepare(*m_context.store);
    if (self)
        emit itemsChanged();
}

// Narrower than resetToDefaults: the list and the drafts are left as they are.
void NoticePageModel::resetForAccountChange()
{
    m_reviews->resetForAccountChange();
    m_dispatch->resetForAccountChange();
    m_terminations->resetForAccountChange();
    emit changed();
}

bool NoticePageModel::isSignedIn() const
{
    return m_context.store && m_context.store->isSignedIn();
}

bool NoticePageModel::canEditHandle() const
{
    if (!m_context.store || !m_context.store->account())
        return false;
    const KelvraAccount &account = *m_context.store->account();
    // A super account passes without the module's permission.
    return account.isSuper || account.permissions.canEditModule(PermissionModule::Handle);
}

TodayTask NoticePageModel::liveTask(const TodayTask &task) const
{
    return m_context.liveTask(task);
}

QString NoticePageModel::projectName(const TodayTask &task) const
{
    return m_context.store ? m_context.store->taskReads().resolvedProjectName(task)
                           : task.project();
}

namespace {

QCoro::Task<void> runHandleTask(QCoro::Task<void> work)
{
    // Lives in the coroutine's frame, so the guard covers the whole run, including its
    // suspensions.
    const DetachedWork::Guard running;
    try {
        co_await std::move(work);
    } catch (...) {
        // The flows report through their state; nothing else is left to do.
        logDroppedFailure("NoticePageModel: a flow");
    }
}

} // namespace

void NoticePageModel::startHandleTask(QCoro::Task<void> work)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and its frame lives on
    // until it finishes.
    runHandleTask(std::move(work));
}
