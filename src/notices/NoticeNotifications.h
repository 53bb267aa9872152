#pragma once

#include "NoticeItem.h"
#include "NoticeTexts.h"
#include "NotificationRequest.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class DesktopNotificationCenter;
class IOSNotificationSettings;
class NoticeBoard;
class SessionStore;

// New-notice notifications: one per notice not announced before, of the kinds fresh, review
// done and the handle kinds, raised only while the service does not push its own.
class NoticeNotifications
{
public:
    using SignatureFunction = std::function<QString(const NoticeItem &)>;

    // The kinds announced, in the order the passes start.
    static QList<NoticeKind> announcedKinds();

    // The key that restarts the announcement when it changes: generation, permission status
    // (-1 before it was read) and the digest of the signatures of every current notice.
    static QString announcementKey(const SessionStore &store, NoticeBoard &board,
                                   const IOSNotificationSettings &settings);
    // The choosing step: task notices then handle notices; per announced kind with notices,
    // while signed in and without remote push, starts an independent posting pass.
    static void announceNewNotices(SessionStore &store, NoticeBoard &board,
                                   DesktopNotificationCenter &center);

    // One posting pass over notices of one kind: posts each notice whose signature is not
    // stored under `pingedKey`, stores it once the service accepted it, and takes back what was
    // accepted after the account changed. Never throws.
    static QCoro::Task<void>
    postNoticeNotifications(SessionStore &store, quint64 generation, QList<NoticeItem> items,
                            SignatureFunction signature, QString accountKey, QString pingedKey,
                            DesktopNotificationCenter &center, NoticeLocalizer localize);
    // The same pass under the name the main window uses, with the app's localizer.
    static QCoro::Task<void> postNoticePings(SessionStore &store, quint64 generation,
                                             QList<NoticeItem> items, SignatureFunction signature,
                                             QString accountKey, QString pingedKey,
                                             DesktopNotificationCenter &center);

    // The request of one notice: identifier account key ":" signature, silent, delivered at once.
    static NotificationRequest noticeRequest(const NoticeItem &item, const QString &signature,
                                             const QString &accountKey, const SessionStore &store,
                                             const NoticeLocalizer &localize);
    // "handle" for the handle kinds, else "tasks".
    static QString route(NoticeKind kind);

    // Identifiers being posted right now, across all passes of the process.
    static QSet<QString> &noticeNotificationsInFlight();
};
