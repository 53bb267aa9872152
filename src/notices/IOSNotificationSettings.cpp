#include "IOSNotificationSettings.h"
#include "DetachedTask.h"

#include "DesktopNotificationCenter.h"
#include "IOSNotificationDelegate.h"

#include <QPointer>

IOSNotificationSettings::IOSNotificationSettings(DesktopNotificationCenter &center, QObject *parent)
    : QObject(parent)
    , m_center(center)
{ }

IOSNotificationSettings &IOSNotificationSettings::shared()
{
    static IOSNotificationSettings *settings = [] {
        auto *created = new IOSNotificationSettings(DesktopNotificationCenter::shared());
        IOSNotificationDelegate::attach(DesktopNotificationCenter::shared(), *created);
        return created;
    }();
    return *settings;
}

int IOSNotificationSettings::statusNumber() const
{
    return m_status ? int(*m_status) : -1;
}

void IOSNotificationSettings::setPendingDestination(
    const std::optional<NotificationDestination> &destination)
{
    if (m_pendingDestination == destination)
        return;
    m_pendingDestination = destination;
    emit changed();
}

void IOSNotificationSettings::setPendingHandleDestination(
    const std::optional<NotificationDestination> &destination)
{
    if (m_pendingHandleDestination == destination)
        return;
    m_pendingHandleDestination = destination;
    emit changed();
}

QString IOSNotificationSettings::statusText() const
{
    if (!m_status)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "读取中"));
    if (*m_status == NotificationAuthorization::Authorized
        || *m_status == NotificationAuthorization::Provisional)
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已开启"));
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已关闭"));
}

QCoro::Task<void> IOSNotificationSettings::refreshStatus()
{
    QPointer<IOSNotificationSettings> self(this);
    NotificationAuthorization status = NotificationAuthorization::Denied;
    try {
        status = co_await m_center.authorizationStatus();
    } catch (...) {
        logDroppedFailure("IOSNotificationSettings: refreshStatus");
    }
    if (!self)
        co_return;
    if (m_status != status) {
        m_status = status;
        emit changed();
    }
    // Registering for remote push needs a push environment, which no Linux build has, so the
    // device token stays absent and the store keeps raising local notifications.
}

QCoro::Task<void> IOSNotificationSettings::requestAuthorization()
{
    if (m_busy)
        co_return;
    QPointer<IOSNotificationSettings> self(this);
    m_busy = true;
    m_message.clear();
    emit changed();
    NotificationAuthorization current = NotificationAuthorization::Denied;
    try {
        current = co_await m_center.authorizationStatus();
    } catch (...) {
        logDroppedFailure("IOSNotificationSettings: requestAuthorization");
    }
    if (!self)
        co_return;
    if (current != NotificationAuthorization::NotDetermined) {
        co_await openSystemNotificationSettings();
        if (!self)
            co_return;
        co_await refreshStatus();
    } else {
        // The member's tap on the switch is the answer the system would have asked for; it
        // fails when the notification service left the bus meanwhile.
        bool available = false;
        try {
            available = co_await m_center.isServiceAvailable();
        } catch (...) {
            logDroppedFailure("IOSNotificationSettings: requestAuthorization");
        }
        if (!self)
            co_return;
        // The setting is the program's own, so the hint points to a later try, not a pane.
        if (available)
            m_center.setNotificationsAllowed(true);
        else
            m_message = QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "暂时无法开启通知，请稍后重试"));
        co_await refreshStatus();
    }
    if (!self)
        co_return;
    m_busy = false;
    emit changed();
}

QCoro::Task<void> IOSNotificationSettings::openSystemNotificationSettings()
{
    // The program's own setting is the notification setting there is: the switch turns it.
    QPointer<IOSNotificationSettings> self(this);
    bool available = false;
    try {
        available = co_await m_center.isServiceAvailable();
    } catch (...) {
        logDroppedFailure("IOSNotificationSettings: openSystemNotificationSettings");
    }
    if (!self)
        co_return;
    // Without a notification service there is nothing to turn on: the hint names the cause.
    if (!available) {
        m_message = QStringLiteral(
            QT_TRANSLATE_NOOP("Kelvra", "桌面没有运行通知服务，星梭暂时无法显示通知"));
        emit changed();
        co_return;
    }
    m_center.setNotificationsAllowed(!m_center.notificationsAllowed().value_or(false));
}

void IOSNotificationSettings::updateDeviceToken(const QByteArray &token)
{
    const QString text = QString::fromLatin1(token.toHex());
    if (!m_deviceToken || *m_deviceToken != text)
        m_deviceToken = text;
    ++m_registrationRevision;
    emit changed();
}

void IOSNotificationSettings::registrationFailed()
{
    m_deviceToken.reset();
    ++m_registrationRevision;
    emit changed();
}

std::optional<QString> IOSNotificationSettings::pushEnvironment()
{
    return std::nullopt;
}
