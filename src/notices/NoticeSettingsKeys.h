#pragma once

#include <QString>

enum class NoticeKind;

// Settings keys of per-account notice state. The account key is percent-encoded first, so an
// open id holding "/" or "\" cannot reach into another settings group.
class NoticeSettingsKeys
{
public:
    static QString encodedAccountKey(const QString &accountKey);
    static QString clearedNotices(const QString &accountKey);
    static QString noticeDates(const QString &accountKey);
    static QString pingedNotices(const QString &accountKey, NoticeKind kind);
    static QString deadlineReceipts(const QString &accountKey);
    // The program's own notification permission: absent until the member answers.
    static QString notificationsAllowed();
};
