/*
 * Posts a desktop notification for each current notice that has not been announced yet. The
 * notices are split by kind, and each kind with any gets its own detached coroutine, which waits
 * for the permission status, checks the account again and then posts its notices one after
 * another. Two records prevent repeats: the signatures stored per account and kind, and a
 * process-wide set of identifiers whose requests are still under way. The authentication
 * generation taken at the start ties a pass to one sign-in, so it is compared again after
 * suspensions.
 */
#include "NoticeNotifications.h"
#include "DetachedTask.h"
#include "TaskReads.h"

#include "DesktopNotificationCenter.h"
#include "IOSNotificationSettings.h"
#include "NoticeBoard.h"
#include "NoticeModel.h"
#include "NoticeSettingsKeys.h"
#include "SessionStore.h"

#include <QPointer>

namespace {

bool allowsNotifications(NotificationAuthorization status)
{
    return status == NotificationAuthorization::Authorized
        || status == NotificationAuthorization::Provisional;
}

// Passed both when the stored signatures are read and when one is added, so the two sides treat
// the stored value alike.
constexpr auto pingedReading = NoticeMemory::Texts::SkipOthers;

} // namespace

QList<NoticeKind> NoticeNotifications::announcedKinds()
{
    return {NoticeKind::Fresh,   NoticeKind::ReviewDone, NoticeKind::Dispatch, NoticeKind::Review,
            NoticeKind::Publish, NoticeKind::Assignee,   NoticeKind::Deadline};
}

QString NoticeNotifications::route(NoticeKind kind)
{
    return isHandleKind(kind) ? QStringLiteral("handle") : QStringLiteral("tasks");
}

// The set has no lock, so the passes sharing it have to run on one thread.
QSet<QString> &NoticeNotifications::noticeNotificationsInFlight()
{
    static QSet<QString> identifiers;
    return identifiers;
}

// With generation 3, status -1, task notices of digest 42 and no screen notices, the key is
// "3|-1|42".
QString NoticeNotifications::announcementKey(const SessionStore &store, NoticeBoard &board,
                                             const IOSNotificationSettings &settings)
{
    QStringList parts {QString::number(store.authenticationGeneration()),
                       QString::number(settings.statusNumber())};
    // The board keeps the digest of each list's signatures with the list; an empty list adds
    // nothing.
    for (const bool taskNotices : {true, false}) {
        if (!board.noticeItems(store, taskNotices).isEmpty())
            parts << QString::number(board.noticeDigest(store, taskNotices));
    }
    return parts.join(QLatin1Char('|'));
}

void NoticeNotifications::announceNewNotices(SessionStore &store, NoticeBoard &board,
                                             DesktopNotificationCenter &center)
{
    const QList<NoticeItem> items
        = board.noticeItems(store, true) + board.noticeItems(store, false);
    for (NoticeKind kind : announcedKinds()) {
        QList<NoticeItem> group;
        for (const NoticeItem &item : items) {
            if (item.kind == kind)
                group << item;
        }
        // Sign-in and remote push are read again for each kind here, and once more by the pass
        // after its first wait.
        if (group.isEmpty() || !store.isSignedIn() || store.receivesRemoteNotifications())
            continue;
        const QString accountKey = NoticeModel::noticeAccountKey(store);
        runDetached(postNoticePings(store, store.authenticationGeneration(), group,
                                    &NoticeItem::signature, accountKey,
                                    NoticeSettingsKeys::pingedNotices(accountKey, kind), center),
                    "NoticeNotifications: a notice pass");
    }
}

QCoro::Task<void> NoticeNotifications::postNoticePings(SessionStore &store, quint64 generation,
                                                       QList<NoticeItem> items,
                                                       SignatureFunction signature,
                                                       QString accountKey, QString pingedKey,
                                                       DesktopNotificationCenter &center)
{
    co_await postNoticeNotifications(store, generation, std::move(items), std::move(signature),
                                     std::move(accountKey), std::move(pingedKey), center,
                                     NoticeTexts::appLocalizer());
}

NotificationRequest NoticeNotifications::noticeRequest(const NoticeItem &item,
                                                       const QString &signature,
                                                       const QString &accountKey,
                                                       const SessionStore &store,
                                                       const NoticeLocalizer &localize)
{
    // A notice whose task has children carries the children's ids in place of the task's own:
    // children 7 and 8 give 7, 8.
    QStringList taskIDs;
    if (item.task.children().isEmpty()) {
        taskIDs << item.task.serverId();
    } else {
        for (const TodayTask &child : item.task.children())
            taskIDs << child.serverId();
    }
    NotificationRequest request;
    // Must be built exactly as in postNoticeNotifications(), which withdraws a request by this
    // identifier.
    request.identifier = accountKey + QLatin1Char(':') + signature;
    request.title = NoticeTexts::notificationTitle(item, localize);
    request.body = NoticeModel::projectPrefixedText(
        item.task, NoticeTexts::detailText(item, localize, store.clock()),
        store.taskReads().resolvedProjectName(item.task));
    request.userInfo = NotificationRequest::makeUserInfo(accountKey, route(item.kind), taskIDs);
    return request;
}

QCoro::Task<void> NoticeNotifications::postNoticeNotifications(
    SessionStore &storeReference, quint64 generation, QList<NoticeItem> items,
    SignatureFunction signature, QString accountKey, QString pingedKey,
    DesktopNotificationCenter &centerReference, NoticeLocalizer localize)
{
    // Either object may be destroyed while the coroutine is suspended; the references would then
    // dangle, whereas these pointers turn null and can be tested.
    QPointer<SessionStore> store(&storeReference);
    QPointer<DesktopNotificationCenter> center(&centerReference);
    NotificationAuthorization status = NotificationAuthorization::Denied;
    try {
        status = co_await center->authorizationStatus();
        // The pass's first read of its key is made on a worker: on the GUI thread it would wait
        // while another thread writes the settings file, as happens after a refresh.
        if (center && allowsNotifications(status))
            co_await center->postedMemory().readBeside({pingedKey});
    } catch (...) {
        // Nothing has been stored yet, so a later pass can still post these notices.
        co_return;
    }
    if (!store || !center || !allowsNotifications(status))
        co_return;
    // The user may have signed out or switched accounts, or remote push may have begun, during the
    // waits above.
    if (store->authenticationGeneration() != generation || !store->isSignedIn()
        || store->receivesRemoteNotifications() || items.isEmpty())
        co_return;

    const PostedMemoryHold hold(*center);
    QSet<QString> &inFlight = noticeNotificationsInFlight();
    for (const NoticeItem &item : std::as_const(items)) {
        const QString itemSignature = signature(item);
        const QString identifier = accountKey + QLatin1Char(':') + itemSignature;
        // Read anew for each notice, because another pass may have stored the signature while this
        // one was suspended.
        if (center->postedMemory().textSet(pingedKey, pingedReading).contains(itemSignature))
            continue;
        if (inFlight.contains(identifier))
            continue;
        // Entered before the wait below; otherwise a second pass could post the same notice in the
        // meantime. The exits below take it out again, since an identifier left behind would block
        // its notice until the process ends.
        inFlight.insert(identifier);
        NotificationRequest request
            = noticeRequest(item, itemSignature, accountKey, *store, localize);
        // From the second request on, the account may have changed while the previous one was
        // awaited.
        if (store->authenticationGeneration() != generation) {
            inFlight.remove(identifier);
            co_return;
        }
        bool accepted = false;
        try {
            accepted = co_await center->add(request);
        } catch (...) {
            // `accepted` stays false, so the signature is not stored, and the loop goes on with
            // the next notice.
            logDroppedFailure("NoticeNotifications: a notice ping");
        }
        if (!store || !center) {
            inFlight.remove(identifier);
            co_return;
        }
        if (accepted) {
            // The notification may be waiting or already on screen, so both removals are needed.
            // Its signature is not stored either.
            if (store->authenticationGeneration() != generation) {
                // The account changed while the request was on its way.
                center->removePending({identifier});
                center->removeDelivered({identifier});
            } else {
                center->postedMemory().addText(pingedKey, itemSignature, pingedReading);
            }
        }
        // Comes after the signature is stored, with no suspension between, so another pass finds
        // the notice in one record or the other.
        inFlight.remove(identifier);
    }
}
