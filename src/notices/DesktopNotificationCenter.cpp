/*
 * Shows notifications through the desktop's D-Bus notification service and holds back those with a
 * future fire date in a list of its own. One scheduled call serves the whole pending list; when it
 * runs, due requests leave the list and are posted. A successful post becomes a delivered entry,
 * under which later click and close signals find it by number and sender. m_firing marks due
 * requests whose post is under way, so that removing one meanwhile keeps it from returning to the
 * list. Since the object can be destroyed during a bus call, coroutines that use it after a wait
 * hold a guarded pointer and test it first.
 */
#include "DesktopNotificationCenter.h"
#include "DetachedTask.h"

#include "Clock.h"
#include "Localizer.h"
#include "NoticeSettingsKeys.h"
#include "OffThread.h"
#include "Scheduler.h"
#include "SessionStore.h"
#include "SettingsWrites.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(notificationsLog, "com.kelvra.app.notifications")

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");

// The bus and the message are taken by value because the coroutine outlives the caller's
// expression. A refused or timed-out call comes back as an error message instead of an exception,
// so callers check the type before reading arguments.
QCoro::Task<QDBusMessage> awaitCall(QDBusConnection bus, QDBusMessage message)
{
    QDBusPendingCall call
        = bus.asyncCall(message, DesktopNotificationCenter::callTimeoutMilliseconds);
    QDBusPendingCallWatcher watcher(call);
    if (watcher.isFinished()) {
        // An answer that came at once is still taken from the event loop: an exchange never
        // ends inside the call that starts it, however fast the bus answers.
        QTimer turn;
        turn.setSingleShot(true);
        turn.start(0);
        co_await turn;
    } else {
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    }
    co_return call.reply();
}

QDBusMessage busCall(const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    message.setArguments(arguments);
    return message;
}

// The product's name as the notification shows it.
QString applicationName()
{
    return Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "星梭")));
}

// The name of the program's desktop entry (kelvra.desktop, written by the install), without its
// suffix: the desktop shows the entry's icon and raises the program when a notification is
// clicked.
const QString desktopEntryName = QStringLiteral("kelvra");

// The stored permission, none until the member answered; read on any thread.
std::optional<bool> storedPermission()
{
    const QVariant value = SettingsWrites::value(NoticeSettingsKeys::notificationsAllowed());
    // A stored value that cannot be read as a bool counts as not answered, not as a refusal.
    if (!value.isValid() || !value.canConvert<bool>())
        return std::nullopt;
    return value.toBool();
}

} // namespace

DesktopNotificationCenter::DesktopNotificationCenter(QDBusConnection bus, QDBusConnection resumeBus,
                                                     const Clock &clock, Scheduler &scheduler,
                                                     QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_resumeBus(std::move(resumeBus))
    , m_clock(clock)
    , m_scheduler(scheduler)
{
    // Any sender is heard, so that a click can be checked against the name that answered.
    if (m_bus.isConnected()) {
        // The slots are connected by name and signature, so renaming one or changing its parameter
        // breaks the connection only at run time. Taking the whole message gives the slot the
        // sender as well as the arguments.
        m_bus.connect(QString(), objectPath, interfaceName, QStringLiteral("ActionInvoked"), this,
                      SLOT(onActionInvoked(QDBusMessage)));
        m_bus.connect(QString(), objectPath, interfaceName, QStringLiteral("NotificationClosed"),
                      this, SLOT(onNotificationClosed(QDBusMessage)));
    }
    // Sleep signals come from the system bus, whereas notifications use the session bus, hence the
    // second connection. Without it, reminders that fell due during sleep would wait for the next
    // scheduled check.
    if (m_resumeBus.isConnected()) {
        m_resumeBus.connect(QStringLiteral("org.freedesktop.login1"),
                            QStringLiteral("/org/freedesktop/login1"),
                            QStringLiteral("org.freedesktop.login1.Manager"),
                            QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    }
}

DesktopNotificationCenter::~DesktopNotificationCenter()
{
    // Withdraws the scheduled check, which would otherwise stay with the scheduler after this
    // object is gone.
    if (m_timer)
        m_scheduler.cancelCall(*m_timer);
}

DesktopNotificationCenter &DesktopNotificationCenter::shared()
{
    // Created at first use and never deleted, so its destructor does not run at program exit.
    static auto *center
        = new DesktopNotificationCenter(QDBusConnection::sessionBus(), QDBusConnection::systemBus(),
                                        Clock::system(), Scheduler::system());
    return *center;
}

// Both questions go to the bus itself, so asking does not start the notification service. A
// service that is not running but can be started on demand counts as available, and a failed first
// answer still leads to the second question.
QCoro::Task<bool> DesktopNotificationCenter::isServiceAvailable()
{
    if (!m_bus.isConnected())
        co_return false;
    const QDBusMessage owner
        = co_await awaitCall(m_bus, busCall(QStringLiteral("NameHasOwner"), {serviceName}));
    if (owner.type() == QDBusMessage::ReplyMessage && !owner.arguments().isEmpty()
        && owner.arguments().first().toBool())
        co_return true;
    const QDBusMessage activatable
        = co_await awaitCall(m_bus, busCall(QStringLiteral("ListActivatableNames")));
    co_return activatable.type() == QDBusMessage::ReplyMessage && !activatable.arguments().isEmpty()
        && activatable.arguments().first().toStringList().contains(serviceName);
}

// A missing service reads as Denied whatever the member chose. NotDetermined means that the
// service is there but no answer has been stored.
QCoro::Task<NotificationAuthorization> DesktopNotificationCenter::authorizationStatus()
{
    QPointer<DesktopNotificationCenter> self(this);
    const bool available = co_await isServiceAvailable();
    if (!self || !available)
        co_return NotificationAuthorization::Denied;
    // Read on a worker: a read here would wait while another thread writes the settings file,
    // as the notice memory and the session's entry are written after a refresh.
    const std::optional<bool> allowed = co_await OffThread::run([] { return storedPermission(); });
    if (!self)
        co_return NotificationAuthorization::Denied;
    if (!allowed)
        co_return NotificationAuthorization::NotDetermined;
    co_return *allowed ? NotificationAuthorization::Authorized : NotificationAuthorization::Denied;
}

// Reads on the calling thread, unlike authorizationStatus, so it can be held up by a settings
// write.
std::optional<bool> DesktopNotificationCenter::notificationsAllowed() const
{
    return storedPermission();
}

void DesktopNotificationCenter::setNotificationsAllowed(bool allowed)
{
    SettingsWrites::setValue(NoticeSettingsKeys::notificationsAllowed(), allowed);
}

// True means accepted: for a future fire date the request has only been queued, otherwise the
// service has taken it. A request posted directly and refused is not kept for another try.
QCoro::Task<bool> DesktopNotificationCenter::add(NotificationRequest request)
{
    if (request.fireDate && *request.fireDate > m_clock.now()) {
        // A post of the same identifier under way must not come back as pending on a refusal.
        m_firing.remove(request.identifier);
        // An older request with the same identifier is replaced, so an identifier occurs at most
        // once in the list when it is added here.
        m_pending.removeIf([&](const NotificationRequest &pending) {
            return pending.identifier == request.identifier;
        });
        m_pending << request;
        armTimer();
        emit pendingChanged();
        co_return true;
    }
    // Drops a waiting request of the same identifier first; otherwise the notification would be
    // shown now and again at its old time.
    removePending({request.identifier});
    co_return co_await post(std::move(request));
}

// No answer and an empty list are kept apart: post escapes the body when there was no answer, but
// not when the service answered without naming markup.
QCoro::Task<std::optional<QStringList>> DesktopNotificationCenter::capabilities()
{
    const QDBusMessage reply
        = co_await awaitCall(m_bus,
                             QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName,
                                                            QStringLiteral("GetCapabilities")));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return std::nullopt;
    co_return reply.arguments().first().toStringList();
}

QCoro::Task<bool> DesktopNotificationCenter::post(NotificationRequest request)
{
    if (!m_bus.isConnected())
        co_return false;
    QPointer<DesktopNotificationCenter> self(this);
    const std::optional<QStringList> capabilityList = co_await capabilities();
    if (!self)
        co_return false;
    // Bodies carry the service's texts; where the notification service may read markup (it
    // says so, or it did not say what it reads) they must stay plain text.
    const bool readsMarkup
        = !capabilityList || capabilityList->contains(QStringLiteral("body-markup"));
    const QString body = readsMarkup ? request.body.toHtmlEscaped() : request.body;
    // Zero asks the service for a new notification. If this identifier is already on screen, its
    // number makes the service replace it instead of adding a second one.
    uint replaces = 0;
    if (const auto index = std::find_if(m_delivered.begin(), m_delivered.end(),
                                        [&](const Delivered &delivered) {
                                            return delivered.request.identifier
                                                == request.identifier;
                                        });
        index != m_delivered.end())
        replaces = index->notificationId;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), desktopEntryName);
    if (request.playsSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    else
        hints.insert(QStringLiteral("suppress-sound"), true);
    QDBusMessage notify = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName,
                                                         QStringLiteral("Notify"));
    // The order and the types are those of the Notify call, so the replaced number has to stay
    // unsigned. "default" is the action invoked by a click on the notification itself, and -1
    // leaves the display time to the service.
    notify.setArguments(
        {applicationName(), replaces, QString(), request.title, body,
         QStringList {QStringLiteral("default"),
                      Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "查看")))},
         hints, -1});
    const QDBusMessage reply = co_await awaitCall(m_bus, notify);
    // The lists below belong to this object, which may have gone during the call, so this test has
    // to come before them.
    if (!self)
        co_return false;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(notificationsLog) << "notification refused:" << reply.errorName();
        co_return false;
    }
    const uint notificationId = reply.arguments().first().toUInt();
    // Two kinds of old entry go: the one with the same identifier, now replaced, and one whose
    // number the same sender has just given out again. A number counts together with its sender,
    // as another service instance can use the same one.
    m_delivered.removeIf([&](const Delivered &delivered) {
        return delivered.request.identifier == request.identifier
            || (delivered.notificationId == notificationId && delivered.sender == reply.service());
    });
    // Written only after the service took the notification, so a refused one leaves no receipt.
    // The value is the request's own receipt time in seconds, not the moment of posting.
    if (!request.receiptKey.isEmpty())
        m_postedMemory.setNumber(request.receiptKey, request.identifier,
                                 double(request.receiptTime.toSecsSinceEpoch()));
    m_delivered << Delivered {request, notificationId, reply.service()};
    emit deliveredChanged();
    co_return true;
}

QList<NotificationRequest> DesktopNotificationCenter::pendingRequests() const
{
    return m_pending;
}

QList<NotificationRequest> DesktopNotificationCenter::deliveredNotifications() const
{
    QList<NotificationRequest> requests;
    for (const Delivered &delivered : m_delivered)
        requests << delivered.request;
    return requests;
}

// Clearing the firing marks does not stop a post under way; it keeps a refused one from returning
// to the list. This happens even when nothing is pending, whereas the timer and the signal follow
// only a real removal.
void DesktopNotificationCenter::removePending(const QStringList &identifiers)
{
    for (const QString &identifier : identifiers)
        m_firing.remove(identifier);
    const qsizetype removed = m_pending.removeIf([&](const NotificationRequest &request) {
        return identifiers.contains(request.identifier);
    });
    if (removed > 0) {
        armTimer();
        emit pendingChanged();
    }
}

void DesktopNotificationCenter::removeDelivered(const QStringList &identifiers)
{
    QList<Delivered> kept;
    for (const Delivered &delivered : std::as_const(m_delivered)) {
        if (!identifiers.contains(delivered.request.identifier)) {
            kept << delivered;
            continue;
        }
        // The close call goes to the sender that showed the notification, since the number has
        // meaning only there. No answer is awaited, and a close signal that follows finds no entry
        // any more and changes nothing.
        QDBusMessage close = QDBusMessage::createMethodCall(
            delivered.sender, objectPath, interfaceName, QStringLiteral("CloseNotification"));
        close.setArguments({delivered.notificationId});
        m_bus.asyncCall(close, callTimeoutMilliseconds);
    }
    if (kept.size() != m_delivered.size()) {
        m_delivered = kept;
        emit deliveredChanged();
    }
}

void DesktopNotificationCenter::removeAllPending()
{
    // The identifiers are collected first because removePending changes the list they come from.
    QStringList identifiers;
    for (const NotificationRequest &request : std::as_const(m_pending))
        identifiers << request.identifier;
    removePending(identifiers);
}

void DesktopNotificationCenter::removeAllDelivered()
{
    QStringList identifiers;
    for (const Delivered &delivered : std::as_const(m_delivered))
        identifiers << delivered.request.identifier;
    removeDelivered(identifiers);
}

// Replaces any earlier scheduled call, so at most one is outstanding. It has to be called after
// each change of the pending list, otherwise the wait would still fit the old one.
void DesktopNotificationCenter::armTimer()
{
    if (m_timer) {
        m_scheduler.cancelCall(*m_timer);
        m_timer.reset();
    }
    if (m_pending.isEmpty())
        return;
    const QDateTime now = m_clock.now();
    // The recheck interval is the upper limit of the wait, so a change of the system clock is
    // noticed within that time. If the nearest request is 5 seconds away and the interval is
    // longer, the wait is 5 seconds.
    qint64 wait = recheckMilliseconds;
    for (const NotificationRequest &request : std::as_const(m_pending))
        wait = std::min(wait, now.msecsTo(*request.fireDate));
    QPointer<DesktopNotificationCenter> self(this);
    m_timer = m_scheduler.callAfter(std::max<qint64>(wait, 0), [self] {
        if (!self)
            return;
        // The call has just run, so its handle is forgotten before recheckPending arms the next
        // one.
        self->m_timer.reset();
        self->recheckPending();
    });
}

void DesktopNotificationCenter::recheckPending()
{
    const QDateTime now = m_clock.now();
    QList<NotificationRequest> due;
    // The predicate also collects what it removes. At 09:00, requests for 08:59 and 09:00 are
    // taken out as due and one for 09:05 stays.
    m_pending.removeIf([&](const NotificationRequest &request) {
        if (*request.fireDate > now)
            return false;
        due << request;
        return true;
    });
    // The timer is armed for the remaining requests before the early return, so it keeps running
    // when nothing is due.
    armTimer();
    if (due.isEmpty())
        return;
    emit pendingChanged();
    for (NotificationRequest &request : due) {
        // Marked before the coroutine starts, because the coroutine runs at once up to its first
        // wait and looks for the mark when the post ends.
        m_firing.insert(request.identifier);
        // The lambda takes parameters instead of captures: the closure is gone after this
        // statement, while parameters are kept in the coroutine. Nothing awaits the task, so
        // exceptions are caught inside it.
        [](QPointer<DesktopNotificationCenter> self,
           NotificationRequest request) -> QCoro::Task<void> {
            try {
                const bool posted = co_await self->post(request);
                if (!self)
                    co_return;
                // A request the service refused stays pending and is tried at the next check,
                // unless it was removed meanwhile.
                if (self->m_firing.remove(request.identifier) && !posted) {
                    self->m_pending << request;
                    self->armTimer();
                    emit self->pendingChanged();
                }
            } catch (...) {
                logDroppedFailure("DesktopNotificationCenter: a notification post");
            }
        }(this, std::move(request));
    }
}

void DesktopNotificationCenter::followSignOut(SessionStore &store)
{
    // The signal also comes for other changes of the store, so the last seen generation is kept in
    // the lambda and compared. The lists are emptied only when the new generation has no session
    // token. With this object as context, the connection ends when it is destroyed.
    connect(&store, &SessionStore::changed, this,
            [this, store = QPointer<SessionStore>(&store),
             generation = store.authenticationGeneration()]() mutable {
                if (!store || store->authenticationGeneration() == generation)
                    return;
                generation = store->authenticationGeneration();
                if (!store->sessionToken()) {
                    removeAllPending();
                    removeAllDelivered();
                }
            });
}

// Number and sender have to match together: number 7 from one service instance is not number 7
// from its successor. An empty sender matches nothing.
std::optional<qsizetype> DesktopNotificationCenter::deliveredIndex(uint notificationId,
                                                                   const QString &sender) const
{
    for (qsizetype index = 0; index < m_delivered.size(); ++index) {
        const Delivered &delivered = m_delivered.at(index);
        if (delivered.notificationId == notificationId && delivered.sender == sender
            && !sender.isEmpty())
            return index;
    }
    return std::nullopt;
}

void DesktopNotificationCenter::onActionInvoked(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    // The signal carries the number and the action key. The key is not looked at, since "default"
    // is the one action post offers.
    if (arguments.size() < 2)
        return;
    const auto index = deliveredIndex(arguments.at(0).toUInt(), message.service());
    // Signals about other programs' notifications arrive here as well and end at this test.
    if (!index)
        return;
    // The entry stays in the delivered list after a click; it goes when the close signal arrives
    // or when it is removed.
    emit notificationTapped(m_delivered.at(*index).request.userInfo);
}

void DesktopNotificationCenter::onNotificationClosed(const QDBusMessage &message)
{
    const QVariantList arguments = message.arguments();
    if (arguments.isEmpty())
        return;
    const auto index = deliveredIndex(arguments.at(0).toUInt(), message.service());
    if (!index)
        return;
    // Removed whatever the reason for closing, so an expired notification leaves the list just
    // like a dismissed one.
    m_delivered.removeAt(*index);
    emit deliveredChanged();
}

void DesktopNotificationCenter::onPrepareForSleep(bool sleeping)
{
    // The signal comes with true before sleep and with false after waking; only the second one
    // calls for a check against the clock.
    if (!sleeping)
        recheckPending();
}
