#pragma once

#include "NotificationDestination.h"
#include "NotificationRequest.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class DesktopNotificationCenter;

// What the program knows about notifications: the permission status, the switch's busy flag and
// hint, the destinations of clicked notifications, and the device token of remote push. Linux has
// no remote push service: no push environment exists, so the token stays absent.
class IOSNotificationSettings : public QObject
{
    Q_OBJECT

public:
    explicit IOSNotificationSettings(DesktopNotificationCenter &center, QObject *parent = nullptr);

    // The settings of the program, on the shared notification centre.
    static IOSNotificationSettings &shared();

    const std::optional<NotificationAuthorization> &status() const { return m_status; }
    // -1 while no status has been read; else the status number.
    int statusNumber() const;
    bool busy() const { return m_busy; }
    const QString &message() const { return m_message; }
    const std::optional<NotificationDestination> &pendingDestination() const
    {
        return m_pendingDestination;
    }
    const std::optional<NotificationDestination> &pendingHandleDestination() const
    {
        return m_pendingHandleDestination;
    }
    const std::optional<QString> &deviceToken() const { return m_deviceToken; }
    qint64 registrationRevision() const { return m_registrationRevision; }

    void setPendingDestination(const std::optional<NotificationDestination> &destination);
    void setPendingHandleDestination(const std::optional<NotificationDestination> &destination);

    // "读取中", "已开启" or "已关闭"; like `message`, a key that pages show through the localizer.
    QString statusText() const;
    QCoro::Task<void> refreshStatus();
    // The notifications switch: asks once when the member never answered, else toggles the
    // program's own setting, which stands in for the system's notification settings.
    QCoro::Task<void> requestAuthorization();
    QCoro::Task<void> openSystemNotificationSettings();
    // Lower-case hexadecimal of the bytes; the revision grows on every call.
    void updateDeviceToken(const QByteArray &token);
    // A failed registration: no token, and the revision grows.
    void registrationFailed();

    // The push environment of this build: none on Linux, so remote push is never registered.
    static std::optional<QString> pushEnvironment();

signals:
    void changed();

private:
    DesktopNotificationCenter &m_center;
    std::optional<NotificationAuthorization> m_status;
    bool m_busy = false;
    QString m_message;
    std::optional<NotificationDestination> m_pendingDestination;
    std::optional<NotificationDestination> m_pendingHandleDestination;
    std::optional<QString> m_deviceToken;
    qint64 m_registrationRevision = 0;
};
