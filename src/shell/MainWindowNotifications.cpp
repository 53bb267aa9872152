#include "MainWindowNotifications.h"
#include "DetachedTask.h"
#include "SessionWatches.h"
#include "TaskReads.h"

#include "AccountOperations.h"
#include "Clock.h"
#include "DeadlineReminders.h"
#include "DesktopNotificationCenter.h"
#include "HandleNoticeSearch.h"
#include "IOSNotificationSettings.h"
#include "MainWindowModel.h"
#include "NoticeBoard.h"
#include "NoticeItem.h"
#include "NoticeNotifications.h"
#include "NotificationDestination.h"
#include "OffThread.h"
#include "SessionStore.h"

#include <QCoreApplication>

namespace {

const char *closeCurrentTaskFirst
    = QT_TRANSLATE_NOOP("Kelvra", "请先关闭当前任务，再打开通知中的任务");
const char *taskGoneOrHidden
    = QT_TRANSLATE_NOOP("Kelvra", "任务已删除或你已无权查看，请在任务中心确认");

} // namespace

MainWindowNotifications::MainWindowNotifications(MainWindowModel *model, SessionStore *store,
                                                 NotificationServices services, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_store(store)
    , m_services(services)
{
    // The checks run in a turn of their own after a change, once for the changes of one turn:
    // a large store change is not followed by them in the same stretch of the GUI thread.
    m_triggerTimer.setSingleShot(true);
    m_triggerTimer.setInterval(0);
    connect(&m_triggerTimer, &QTimer::timeout, this, &MainWindowNotifications::checkLater);
    // A check already due (this turn, or after a wait for changes to pause) is not put off.
    const auto later = [this] {
        if (!m_triggerTimer.isActive())
            m_triggerTimer.start();
    };
    connect(m_store, &SessionStore::changed, this, later);
    connect(m_services.settings, &IOSNotificationSettings::changed, this, later);
    connect(m_services.board, &NoticeBoard::revisionChanged, this, later);
    readNotificationStatus();
    // The first check too: a window made over a store that holds its tasks already (after a
    // first sign-in) prepares their lists beside the GUI thread rather than as it is made.
    m_triggerTimer.start();
}

MainWindowNotifications::~MainWindowNotifications()
{
    ++m_destinationRun;
    if (m_reminderCancel)
        m_reminderCancel->cancel();
}

QString MainWindowNotifications::pushSignature() const
{
    return QStringLiteral("%1|%2|%3")
        .arg(m_store ? m_store->authenticationGeneration() : 0)
        .arg(m_services.settings->statusNumber())
        .arg(m_services.settings->registrationRevision());
}

bool MainWindowNotifications::showsNoticeDot() const
{
    return m_noticeDot;
}

void MainWindowNotifications::checkLater()
{
    // The next change's check runs in the next turn again.
    m_triggerTimer.setInterval(0);
    if (m_preparing) {
        m_prepareAgain = true;
        return;
    }
    runDetached(prepareThenCheck(), "MainWindowNotifications: the notice checks");
}

QCoro::Task<void> MainWindowNotifications::prepareThenCheck()
{
    // The lists and the reminder key are built beside the GUI thread; the checks then read
    // them as kept. Changes that come meanwhile are gathered into one more round. When they
    // still come after a few rounds, the checks wait a moment and prepare again, as reading now
    // would build the lists on the GUI thread; after a few such waits they run on what is
    // there, so that a stream of changes cannot hold them off.
    QPointer<MainWindowNotifications> self(this);
    m_preparing = true;
    for (int round = 0;; ++round) {
        m_prepareAgain = false;
        co_await prepareChecks();
        if (!self)
            co_return;
        // A change that came while the round ran, its turn not yet come, outran the round too:
        // it is gathered into the next one rather than read now, which would build the lists
        // on the GUI thread.
        if (m_triggerTimer.isActive()) {
            m_triggerTimer.stop();
            m_prepareAgain = true;
        }
        if (!m_prepareAgain || round + 1 >= maxPrepareRounds)
            break;
    }
    m_preparing = false;
    if (m_prepareAgain && m_checksPutOff < maxChecksPutOff) {
        ++m_checksPutOff;
        m_triggerTimer.start(putOffMilliseconds);
        co_return;
    }
    m_checksPutOff = 0;
    refreshTriggers();
}

QCoro::Task<void> MainWindowNotifications::prepareChecks()
{
    if (!m_store || !m_model)
        co_return;
    QPointer<MainWindowNotifications> self(this);
    QPointer<SessionStore> store = m_store;
    DeadlineReminderInputs inputs
        = DeadlineReminders::reminderInputs(*m_store, *m_services.settings);
    const bool keyWanted = inputs != m_reminderInputs
        && !(m_preparedReminder && m_preparedReminder->inputs == inputs);
    co_await m_services.board->prepare(*m_store);
    if (!self || !store || !keyWanted)
        co_return;
    QString key = co_await OffThread::run(
        [inputs] { return DeadlineReminders::reminderKey(inputs); });
    if (!self)
        co_return;
    // The inputs hold the store's tasks as they were: the list let go of may be their last copy.
    if (m_preparedReminder)
        OffThread::release(std::move(*m_preparedReminder));
    m_preparedReminder = PreparedReminder {std::move(inputs), std::move(key)};
}

void MainWindowNotifications::refreshTriggers()
{
    if (!m_store || !m_model)
        return;
    // A trigger that changes the store while it starts runs the check once more afterwards.
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    m_refreshing = true;
    do {
        m_refreshAgain = false;
        IOSNotificationSettings &settings = *m_services.settings;

        std::optional<QUuid> destination;
        if (settings.pendingDestination())
            destination = settings.pendingDestination()->id;
        if (destination != m_pendingDestinationID) {
            m_pendingDestinationID = destination;
            const quint64 run = ++m_destinationRun;
            if (destination)
                openPendingDestination(*destination, run);
        }

        // The key is made again only when what it is made of moved.
        DeadlineReminderInputs reminderInputs
            = DeadlineReminders::reminderInputs(*m_store, settings);
        const bool remindersMayHaveMoved = reminderInputs != m_reminderInputs;
        QString reminders;
        if (!remindersMayHaveMoved)
            reminders = m_reminderSignature.value_or(QString());
        else if (m_preparedReminder && m_preparedReminder->inputs == reminderInputs)
            reminders = m_preparedReminder->key;
        else
            reminders = DeadlineReminders::reminderKey(reminderInputs);
        if (m_preparedReminder)
            OffThread::release(std::move(*m_preparedReminder));
        m_preparedReminder.reset();
        OffThread::release(std::exchange(m_reminderInputs, std::move(reminderInputs)));
        if (remindersMayHaveMoved && reminders != m_reminderSignature) {
            m_reminderSignature = reminders;
            if (m_reminderCancel)
                m_reminderCancel->cancel();
            m_reminderCancel.emplace();
            scheduleReminders(m_reminderCancel->token());
        }

        const QString push = pushSignature();
        if (push != m_pushSignature) {
            m_pushSignature = push;
            registerForPush();
        }

        // The sidebar's dot, worked out here rather than while the window draws a store change.
        const bool dot = !m_services.board->noticeItems(*m_store, false).isEmpty();
        if (dot != m_noticeDot) {
            m_noticeDot = dot;
            emit noticeDotChanged();
        }

        const QString notices
            = NoticeNotifications::announcementKey(*m_store, *m_services.board, settings);
        if (notices != m_noticeSignature) {
            m_noticeSignature = notices;
            NoticeNotifications::announceNewNotices(*m_store, *m_services.board,
                                                    *m_services.center);
        }
    } while (m_refreshAgain && m_store && m_model);
    m_refreshing = false;
}

QCoro::Task<void> MainWindowNotifications::openPendingDestination(QUuid id, quint64 run)
{
    QPointer<MainWindowNotifications> self(this);
    QPointer<SessionStore> store = m_store;
    QPointer<MainWindowModel> model = m_model;
    IOSNotificationSettings *settings = m_services.settings;
    try {
        const std::optional<NotificationDestination> pending = settings->pendingDestination();
        if (!pending || pending->id != id)
            co_return;
        const NotificationDestination destination = *pending;
        if (!store->account() || !destination.belongsTo(*store)) {
            // A notification of another account, or of nobody, is dropped silently.
            settings->setPendingDestination(std::nullopt);
            co_return;
        }
        const quint64 generation = store->authenticationGeneration();
        // Only a page the account may read is switched to.
        const AppTab page
            = destination.route == QStringLiteral("tasks") ? AppTab::Tasks : AppTab::Notice;
        if (model->allowsTab(page))
            model->setTab(page);
        if (destination.taskIDs.isEmpty()) {
            settings->setPendingDestination(std::nullopt);
            co_return;
        }

        co_await store->requestRefresh(false, false);

        if (!self || !store || !model || m_destinationRun != run
            || store->authenticationGeneration() != generation)
            co_return;
        const std::optional<NotificationDestination> current = settings->pendingDestination();
        if (!current || current->id != destination.id)
            co_return;

        std::optional<QString> error;
        const bool handle = destination.route == QStringLiteral("handle")
            || HandleNoticeSearch::handleNoticeFor(m_services.board->handleNotices(*store),
                                                   destination.taskIDs);
        if (model->selectedTask()) {
            error = QString::fromUtf8(closeCurrentTaskFirst);
        } else if (store->errorMessage()) {
            error = *store->errorMessage();
        } else if (handle && model->allowsTab(AppTab::Notice)) {
            model->setTab(AppTab::Notice);
            settings->setPendingHandleDestination(destination);
        } else if (const std::optional<TodayTask> task
                   = store->taskReads().foldedTask(destination.taskIDs)) {
            model->openTask(*task, false);
        } else {
            error = QString::fromUtf8(taskGoneOrHidden);
        }
        if (error)
            model->showNotificationOpenError(*error);
        settings->setPendingDestination(std::nullopt);
    } catch (...) {
        logDroppedFailure("MainWindowNotifications: openPendingDestination");
    }
}

QCoro::Task<void> MainWindowNotifications::scheduleReminders(CancelToken cancel)
{
    QPointer<SessionStore> store = m_store;
    try {
        if (store)
            co_await DeadlineReminders::scheduleDeadlineReminders(*store, store->clock().now(),
                                                                  *m_services.center, cancel);
    } catch (...) {
        logDroppedFailure("MainWindowNotifications: scheduleReminders");
    }
}

QCoro::Task<void> MainWindowNotifications::registerForPush()
{
    QPointer<SessionStore> store = m_store;
    IOSNotificationSettings *settings = m_services.settings;
    try {
        if (store)
            co_await store->profile().registerPushDevice(
                settings->deviceToken(), IOSNotificationSettings::pushEnvironment(),
                settings->statusText() == QStringLiteral("已开启"));
    } catch (...) {
        logDroppedFailure("MainWindowNotifications: registerForPush");
    }
}

QCoro::Task<void> MainWindowNotifications::readNotificationStatus()
{
    QPointer<IOSNotificationSettings> settings = m_services.settings;
    try {
        if (settings)
            co_await settings->refreshStatus();
    } catch (...) {
        logDroppedFailure("MainWindowNotifications: readNotificationStatus");
    }
}

void MainWindowNotifications::sceneDidBecomeActive()
{
    auto run = [](QPointer<IOSNotificationSettings> settings,
                  QPointer<SessionStore> store) -> QCoro::Task<void> {
        try {
            if (settings)
                co_await settings->refreshStatus();
            if (store)
                co_await store->watches().handleAppActivation();
            if (store)
                co_await store->watches().checkCollaborationStamp();
        } catch (...) {
            logDroppedFailure("MainWindowNotifications: sceneDidBecomeActive");
        }
    };
    run(m_services.settings, m_store);
}
