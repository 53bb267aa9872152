#include "KelvraAPIError.h"

#include "ErrorText.h"
#include "TaskCancelled.h"

#include <QLocale>

KelvraAPIError::KelvraAPIError(Kind kind, QString message)
    : m_kind(kind)
    , m_message(std::move(message))
{ }

KelvraAPIError KelvraAPIError::forbidden(const QString &message)
{
    return {Kind::Forbidden, message};
}

KelvraAPIError KelvraAPIError::unavailable(const QString &message)
{
    return {Kind::Unavailable, message};
}

KelvraAPIError KelvraAPIError::unconfirmedReply(const QString &message)
{
    KelvraAPIError error(Kind::Unavailable, message);
    error.m_outcomeUnknown = true;
    return error;
}

KelvraAPIError KelvraAPIError::notConfigured()
{
    return {Kind::NotConfigured, {}};
}

KelvraAPIError KelvraAPIError::loginFailed()
{
    return {Kind::LoginFailed, {}};
}

KelvraAPIError KelvraAPIError::unauthorized()
{
    return {Kind::Unauthorized, {}};
}

KelvraAPIError KelvraAPIError::unknownAccount()
{
    return {Kind::UnknownAccount, {}};
}

KelvraAPIError KelvraAPIError::unconfirmed()
{
    KelvraAPIError error(
        Kind::Unconfirmed,
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "操作结果尚未确认，请刷新核对")));
    error.m_outcomeUnknown = true;
    return error;
}

KelvraAPIError KelvraAPIError::unreadable(bool isRead)
{
    if (!isRead)
        return unconfirmed();
    return {Kind::Unreadable,
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "服务器的回复无法读取，请稍后重试"))};
}

QString KelvraAPIError::defaultMessage()
{
    return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请求失败，请稍后重试"));
}

KelvraAPIError KelvraAPIError::fromStatus(int status, const QString &message,
                                          const std::optional<QString> &path)
{
    const QString loginPath = QStringLiteral("/app/auth/login");
    const bool isLogin = path && path->contains(loginPath);
    switch (status) {
    case 403:
        return forbidden(message);
    case 401:
        if (isLogin)
            return unavailable(message);
        if (path && *path == QLatin1String("/app/auth/phone/password")
            && message == QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "手机号或密码错误")))
            return unavailable(message);
        return unauthorized();
    case 404:
        if (isLogin)
            return unknownAccount();
        return unavailable(message);
    default:
        return unavailable(message);
    }
}

KelvraAPIError KelvraAPIError::fromTransport(TransportFailure failure, bool isWrite)
{
    switch (failure) {
    case TransportFailure::Cancelled:
        throw TaskCancelled();
    case TransportFailure::NotConnected:
        return unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "网络未连接，请检查网络后重试")));
    case TransportFailure::TimedOut:
        if (isWrite)
            return unconfirmedReply(QStringLiteral(
                QT_TRANSLATE_NOOP("Kelvra", "请求超时，操作结果尚未确认，请刷新核对")));
        return unavailable(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "读取超时，请稍后重试")));
    case TransportFailure::CannotConnect:
        return unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "暂时无法连接服务器，请检查网络后重试")));
    case TransportFailure::SecureConnectionFailed:
        return unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "安全连接失败，请检查设备时间和网络")));
    case TransportFailure::ConnectionLost:
        if (isWrite)
            return unconfirmedReply(QStringLiteral(
                QT_TRANSLATE_NOOP("Kelvra", "连接中断，操作结果尚未确认，请刷新核对")));
        return unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "连接中断，请检查网络后重试")));
    case TransportFailure::Other:
        break;
    }
    return notConfigured();
}

QString KelvraAPIError::userMessage() const
{
    switch (m_kind) {
    case Kind::Forbidden:
    case Kind::Unavailable:
    case Kind::Unconfirmed:
    case Kind::Unreadable:
        // The client's own texts are keys; a server text without an entry shows as it came.
        return m_message;
    case Kind::NotConfigured:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "暂时无法连接服务器，请稍后重试"));
    case Kind::LoginFailed:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "登录失败，请重试"));
    case Kind::Unauthorized:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请先登录"));
    case Kind::UnknownAccount:
        return QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "账号不存在"));
    }
    return {};
}

QString KelvraAPIError::errorDescription() const
{
    return errorText(userMessage());
}

QString KelvraAPIError::errorDescription(const QLocale &locale) const
{
    return errorText(userMessage(), locale);
}

const char *KelvraAPIError::what() const noexcept
{
    switch (m_kind) {
    case Kind::Forbidden:
        return "forbidden";
    case Kind::Unavailable:
        return "unavailable";
    case Kind::NotConfigured:
        return "notConfigured";
    case Kind::LoginFailed:
        return "loginFailed";
    case Kind::Unauthorized:
        return "unauthorized";
    case Kind::UnknownAccount:
        return "unknownAccount";
    case Kind::Unconfirmed:
        return "unconfirmed";
    case Kind::Unreadable:
        return "unreadable";
    }
    return "error";
}
