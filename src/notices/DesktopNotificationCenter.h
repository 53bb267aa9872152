#pragma once

#include "NoticeMemory.h"
#include "NotificationRequest.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class Clock;
class QDBusMessage;
class Scheduler;
class SessionStore;

// Local notifications on the freedesktop notification service ("org.freedesktop.Notifications").
// The service has no scheduling, no permission and no list of pending requests, so the centre
// keeps its own: a registry of identifiers and payloads, the delivered and the pending requests,
// and one timer that fires due requests at their time, re-checked against the clock every minute
// and after the machine resumes. Permission is a setting of the program's own. Clicks count only
// when they come from the bus name that answered our Notify and name an id we posted.
class DesktopNotificationCenter : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 recheckMilliseconds = 60000;
    static constexpr int callTimeoutMilliseconds = 5000;

    // `resumeBus` carries logind's PrepareForSleep; pass a disconnected bus to go without.
    DesktopNotificationCenter(QDBusConnection bus, QDBusConnection resumeBus, const Clock &clock,
                              Scheduler &scheduler, QObject *parent = nullptr);
    ~DesktopNotificationCenter() override;

    // The centre of the program: session bus, system bus, system clock and timers.
    static DesktopNotificationCenter &shared();

    // Off while no notification service is on the bus; else the stored setting, not
    // determined until the member answers.
    QCoro::Task<NotificationAuthorization> authorizationStatus();
    QCoro::Task<bool> isServiceAvailable();
    // The stored permission; none until the member answered.
    std::optional<bool> notificationsAllowed() const;
    void setNotificationsAllowed(bool allowed);

    // Posts a request without fire date (or one already due) now and answers whether the service
    // accepted it; keeps a later one pending (replacing a pending one of the same identifier).
    // Pending requests live as long as the running program. A request with a receipt key has its
    // receipt written to the posted memory when the service accepts it, now or at its time.
    QCoro::Task<bool> add(NotificationRequest request);
    QList<NotificationRequest> pendingRequests() const;
    QList<NotificationRequest> deliveredNotifications() const;
    void removePending(const QStringList &identifiers);
    // Closes the delivered notifications on the service.
    void removeDelivered(const QStringList &identifiers);
    void removeAllPending();
    void removeAllDelivered();

    // Fires every pending request whose time has come and arms the timer again.
    void recheckPending();

    // Sign-out: when the store's session token is dropped, every pending and delivered
    // notification of the program is removed.
    void followSignOut(SessionStore &store);

    // What was posted through the centre and must not come again: the pinged signatures and the
    // reminder receipts, by their settings keys.
    NoticeMemory &postedMemory() { return m_postedMemory; }

signals:
    // A click on one of our notifications, with the payload it was posted with.
    void notificationTapped(const QVariantMap &userInfo);
    void pendingChanged();
    void deliveredChanged();

private slots:
    void onActionInvoked(const QDBusMessage &message);
    void onNotificationClosed(const QDBusMessage &message);
    void onPrepareForSleep(bool sleeping);

private:
    struct Delivered
    {
        NotificationRequest request;
        uint notificationId = 0;
        QString sender;
    };

    QCoro::Task<bool> post(NotificationRequest request);
    // None when the service did not answer.
    QCoro::Task<std::optional<QStringList>> capabilities();
    void armTimer();
    std::optional<qsizetype> deliveredIndex(uint notificationId, const QString &sender) const;

    QDBusConnection m_bus;
    QDBusConnection m_resumeBus;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    QList<NotificationRequest> m_pending;
    QList<Delivered> m_delivered;
    // Due requests being posted; one removed meanwhile is not kept pending on a refusal.
    QSet<QString> m_firing;
    std::optional<quint64> m_timer;
    NoticeMemory m_postedMemory;
};

// Holds the centre's posted memory while a pass runs, so that the pass writes what it learned
// once, when it ends; lets go then or when the centre goes first.
class PostedMemoryHold
{
public:
    explicit PostedMemoryHold(DesktopNotificationCenter &center)
        : m_center(&center)
    {
        center.postedMemory().hold();
    }
    ~PostedMemoryHold()
    {
        if (m_center)
            m_center->postedMemory().release();
    }
    PostedMemoryHold(const PostedMemoryHold &) = delete;
    PostedMemoryHold &operator=(const PostedMemoryHold &) = delete;

private:
    QPointer<DesktopNotificationCenter> m_center;
};
