/*
 * Stands in for the desktop's notification daemon: exported slots append accepted calls to plain
 * lists that a test reads, and sendSignal plays the daemon's side of a click or a close. A test
 * calls start() before the client makes its first call, then steers the answers through
 * capabilities, capabilitiesFail, refusals and onNotify. Calls are handled in the event loop, so a
 * test sees them only after it has let events run.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// The freedesktop notification service as a test double on a private bus: records Notify and
// CloseNotification and sends ActionInvoked and NotificationClosed from its own connection.
class FakeNotificationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Notification
    {
        uint id = 0;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };

    explicit FakeNotificationService(QDBusConnection connection)
        : m_connection(std::move(connection))
    { }

    bool start()
    {
        // The object is registered before the name, so whoever sees the name on the bus can
        // already call the object.
        return m_connection.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                           QDBusConnection::ExportAllSlots)
            && m_connection.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    QString uniqueName() const { return m_connection.baseService(); }
    QDBusConnection connection() const { return m_connection; }

    void sendSignal(const QString &name, const QVariantList &arguments)
    {
        sendSignal(m_connection, name, arguments);
    }
    // Takes the connection as an argument so that a test can send the same signal under another
    // sender.
    static void sendSignal(QDBusConnection connection, const QString &name,
                           const QVariantList &arguments)
    {
        QDBusMessage signal
            = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                         QStringLiteral("org.freedesktop.Notifications"), name);
        signal.setArguments(arguments);
        connection.send(signal);
    }

    QList<Notification> notified;
    QList<uint> closed;
    QStringList capabilities {QStringLiteral("body"), QStringLiteral("actions")};
    bool capabilitiesFail = false;
    // Answers the next Notify calls with an error while positive.
    int refusals = 0;
    // Runs inside Notify, before the answer leaves.
    std::function<void()> onNotify;

public slots:
    uint Notify(const QString &, uint replacesId, const QString &, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int)
    {
        if (onNotify)
            onNotify();
        // A refused call uses up one refusal but no id, and it is not recorded in notified.
        if (refusals > 0) {
            --refusals;
            sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
            return 0;
        }
        // A replacement keeps its id, so replacing 1 answers 1 again. New ids run 1, 2, 3.
        const uint id = replacesId ? replacesId : ++m_lastId;
        notified << Notification {id, replacesId, summary, body, actions, hints};
        return id;
    }
    void CloseNotification(uint id) { closed << id; }
    QStringList GetCapabilities()
    {
        // The error reply answers the call, so the list returned below is then not sent.
        if (capabilitiesFail)
            sendErrorReply(QDBusError::Failed, QStringLiteral("no capabilities"));
        return capabilities;
    }

private:
    QDBusConnection m_connection;
    uint m_lastId = 0;
};
