/*
 * Builds settings keys from a fixed prefix and the percent-encoded account key, with the notice
 * kind added at the end for pinged notices; the permission key takes no account, so its value is
 * shared by all accounts.
 */
#include "NoticeSettingsKeys.h"

#include "NoticeKind.h"

#include <QUrl>

QString NoticeSettingsKeys::encodedAccountKey(const QString &accountKey)
{
    // Percent-encoded bytes are plain ASCII, so fromLatin1 loses nothing: "a/b" gives "a%2Fb".
    return QString::fromLatin1(QUrl::toPercentEncoding(accountKey));
}

QString NoticeSettingsKeys::clearedNotices(const QString &accountKey)
{
    return QStringLiteral("kelvra.clearedNotices.") + encodedAccountKey(accountKey);
}

QString NoticeSettingsKeys::noticeDates(const QString &accountKey)
{
    return QStringLiteral("kelvra.noticeDates.") + encodedAccountKey(accountKey);
}

QString NoticeSettingsKeys::pingedNotices(const QString &accountKey, NoticeKind kind)
{
    return QStringLiteral("kelvra.pingedNotices.") + encodedAccountKey(accountKey)
        + QLatin1Char('.') + rawValue(kind);
}

QString NoticeSettingsKeys::deadlineReceipts(const QString &accountKey)
{
    return QStringLiteral("kelvra.deadlineReceipts.") + encodedAccountKey(accountKey);
}

QString NoticeSettingsKeys::notificationsAllowed()
{
    return QStringLiteral("kelvra.notificationsAllowed");
}
