/*
 * Works out which deadline reminders the signed-in account should have and brings the notification
 * centre in line with that. A pass compares the wanted candidates with the centre's pending
 * requests by identifier, withdraws those no longer wanted and hands over new or reworded ones.
 * Receipts, which the centre writes once a reminder is shown, stop the same identifier from being
 * shown again. The pass is a coroutine, so the session, the centre and the cancel token are tested
 * again after its waits. The reminder key condenses the state on which a caller can decide whether
 * another pass is due.
 */
#include "DeadlineReminders.h"
#include "DetachedTask.h"
#include "TaskReads.h"

#include "CancelToken.h"
#include "DesktopNotificationCenter.h"
#include "IOSNotificationSettings.h"
#include "NoticeItem.h"
#include "NoticeModel.h"
#include "NoticeSettingsKeys.h"
#include "SessionStore.h"
#include "ShanghaiCalendar.h"
#include "SignatureDigest.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace {

// An absent or invalid date becomes "0", so the identifier keeps the same number of parts for a
// task that was not dispatched.
QString milliseconds(const std::optional<QDateTime> &date)
{
    return QString::number(date && date->isValid() ? date->toMSecsSinceEpoch() : 0);
}

// A permission that has not been decided yet counts as not allowed, so the pass ends without
// handing anything over.
bool isAllowed(NotificationAuthorization status)
{
    return status == NotificationAuthorization::Authorized
        || status == NotificationAuthorization::Provisional;
}

} // namespace

// The closing colon keeps account keys apart that begin alike: "deadline:12:" is not a prefix of
// "deadline:123:".
QString DeadlineReminders::accountPrefix(const QString &accountKey)
{
    return QStringLiteral("deadline:") + accountKey + QLatin1Char(':');
}

// Phase, dispatch time and due time are part of the identity. When one of them changes, the old
// reminder becomes stale and the new one has no receipt yet, so the member is reminded again.
QString DeadlineReminders::identifier(const QString &accountKey, const TodayTask &task,
                                      int dayOffset)
{
    return accountPrefix(accountKey)
        + QStringList {task.serverId(), task.phase(), milliseconds(task.dispatchedAt()),
                       milliseconds(task.dueDate()), QString::number(dayOffset)}
              .join(QLatin1Char(':'));
}

QList<DeadlineReminderCandidate> DeadlineReminders::candidates(const SessionStore &store,
                                                               const QDateTime &now)
{
    QList<DeadlineReminderCandidate> wanted;
    const QString accountKey = NoticeModel::noticeAccountKey(store);
    const KelvraAccount *account = store.account() ? &*store.account() : nullptr;
    for (const TodayTask &task : store.remoteTasks()) {
        // Tasks on hold or in review get no reminder even if they have a due date.
        if (task.isCompleted() || task.terminated() || !task.isAssignedTo(account)
            || task.dispatchHold() || task.isInReview() || !task.dueDate())
            continue;
        // Offset 0 is the due day itself, offset 1 the day after, whose candidate is marked as
        // overdue.
        for (int offset = 0; offset <= 1; ++offset) {
            const QDateTime day
                = ShanghaiCalendar::addDays(ShanghaiCalendar::startOfDay(*task.dueDate()), offset);
            if (!day.isValid())
                continue;
            // Nine o'clock is set on the calendar day in the Shanghai zone, so the time zone of
            // the computer has no say in it.
            const QDateTime fireDate(day.date(), QTime(9, 0), ShanghaiCalendar::timeZone());
            if (!fireDate.isValid())
                continue;
            const bool sameDay
                = ShanghaiCalendar::startOfDay(fireDate) == ShanghaiCalendar::startOfDay(now);
            // A time already past is kept while it is still the same Shanghai day. For a task due
            // on 4 May, a pass on 4 May at 10:30 keeps the 09:00 reminder, to be shown at once; a
            // pass on 5 May at 08:00 drops it and keeps the overdue one for 09:00.
            if (fireDate <= now && !sameDay)
                continue;
            wanted << DeadlineReminderCandidate {identifier(accountKey, task, offset), fireDate,
                                                 task, offset == 1};
        }
    }
    // Sorting comes before the cut, so the latest reminders are the ones left out. The identifier
    // breaks ties, which keeps the choice the same from pass to pass when many reminders share
    // 09:00.
    std::stable_sort(wanted.begin(), wanted.end(),
                     [](const DeadlineReminderCandidate &a, const DeadlineReminderCandidate &b) {
                         if (a.fireDate != b.fireDate)
                             return a.fireDate < b.fireDate;
                         return a.identifier < b.identifier;
                     });
    if (wanted.size() > maximumReminders)
        wanted.resize(maximumReminders);
    return wanted;
}

NotificationRequest DeadlineReminders::reminderRequest(const DeadlineReminderCandidate &candidate,
                                                       const QString &accountKey,
                                                       const QString &project, const QDateTime &now)
{
    // A reminder reads the same in every interface language: its texts are written as they
    // stand, and a pass after a change of language finds the pending ones unchanged.
    const QString note = candidate.task.note().trimmed();
    const QString title = note.isEmpty() ? QStringLiteral("任务") : note;
    NotificationRequest request;
    request.identifier = candidate.identifier;
    request.title
        = candidate.isOverdue ? QStringLiteral("任务已逾期！") : QStringLiteral("任务即将逾期！");
    request.body = NoticeModel::projectPrefixedText(
        candidate.task,
        title
            + (candidate.isOverdue ? QStringLiteral("已逾期，请尽快处理。")
                                   : QStringLiteral("今天截止，请及时处理！")),
        project);
    request.userInfo = NotificationRequest::makeUserInfo(accountKey, QStringLiteral("tasks"),
                                                         {candidate.task.serverId()});
    request.playsSound = true;
    // Without a fire date the centre posts the request at once, which is what a candidate from
    // earlier today needs. The receipt time below is the planned time in both cases.
    if (candidate.fireDate > now)
        request.fireDate = candidate.fireDate;
    // The receipt is written once the reminder is shown: a reminder that was only waiting when
    // the program quit has no receipt and is handed over again by the next pass.
    request.receiptKey = NoticeSettingsKeys::deadlineReceipts(accountKey);
    request.receiptTime = candidate.fireDate;
    return request;
}

DeadlineReminderInputs DeadlineReminders::reminderInputs(const SessionStore &store,
                                                         const IOSNotificationSettings &settings)
{
    return DeadlineReminderInputs {
        store.remoteTasks(),     store.account(),     store.authenticationGeneration(),
        settings.statusNumber(), store.shanghaiDay(), store.receivesRemoteNotifications()};
}

QString DeadlineReminders::reminderKey(const DeadlineReminderInputs &inputs)
{
    const KelvraAccount *account = inputs.account ? &*inputs.account : nullptr;
    const auto flag = [](bool value) {
        return value ? QLatin1String("true") : QLatin1String("false");
    };
    // The tasks' part is a digest: it is made again on each change of the tasks, and a text of
    // every task's signature would be megabytes long in a large organisation.
    SignatureDigest tasks;
    // The count and then each task's signature and flags go into one digest.
    tasks.add(quint64(inputs.tasks.size()));
    for (const TodayTask &task : inputs.tasks) {
        const bool open = !task.isCompleted() && !task.terminated();
        tasks.add(NoticeItem {task, NoticeKind::Fresh, std::nullopt}.signatureDigest());
        // The five answers are packed as bits in list order, the first one highest. An open task
        // of the account with no hold or review gives 10001 in binary, which is 17.
        quint64 flags = 0;
        for (const bool value : {open, task.dispatchHold(), task.isHeldForReview(),
                                 task.isInReview(), task.isAssignedTo(account)})
            flags = flags << 1 | quint64(value);
        tasks.add(flags);
    }
    return QString::number(inputs.generation) + QLatin1Char('|')
        + QString::number(inputs.statusNumber) + QLatin1Char('|') + inputs.day + QLatin1Char('|')
        + flag(inputs.receivesRemote) + QLatin1Char('|') + QString::number(tasks.value());
}

QCoro::Task<void> DeadlineReminders::scheduleDeadlineReminders(SessionStore &storeReference,
                                                               QDateTime now,
                                                               DesktopNotificationCenter &centerRef,
                                                               CancelToken cancel)
{
    // Both objects can be destroyed while the coroutine waits, so the references are exchanged for
    // guarded pointers before the first wait. The time and the cancel token are passed by value
    // and live in the coroutine itself.
    QPointer<SessionStore> store(&storeReference);
    QPointer<DesktopNotificationCenter> center(&centerRef);
    if (!store->isSignedIn())
        co_return;
    // The generation and account key of the start are kept for the whole pass. If the generation
    // changes during a wait, the pass stops rather than schedule one account's tasks under another
    // session.
    const quint64 generation = store->authenticationGeneration();
    const QString accountKey = NoticeModel::noticeAccountKey(*store);
    // The pointers are tested first, because the last condition reads through the store.
    const auto stopped = [&] {
        return !store || !center || cancel.isCancelled()
            || store->authenticationGeneration() != generation;
    };

    NotificationAuthorization status = NotificationAuthorization::Denied;
    try {
        status = co_await center->authorizationStatus();
        // Read on a worker the first time, as a notice pass reads its key.
        if (!stopped() && isAllowed(status))
            co_await center->postedMemory().readBeside(
                {NoticeSettingsKeys::deadlineReceipts(accountKey)});
    } catch (...) {
        // A failure while reading permission or receipts ends the pass before anything has been
        // changed.
        co_return;
    }
    if (stopped() || !isAllowed(status))
        co_return;

    const QString prefix = accountPrefix(accountKey);
    // Identifier to fire time in seconds, held by the centre; any other stored shape reads as
    // empty. The pass writes its changes once, when it ends.
    const QString receiptsKey = NoticeSettingsKeys::deadlineReceipts(accountKey);
    const PostedMemoryHold hold(*center);
    // The receipts are looked up on each call, not copied once, because posts made during the pass
    // add to them. The stored seconds are turned into milliseconds, and an identifier without a
    // receipt gives nothing.
    const auto receiptTime = [&](const QString &id) -> std::optional<QDateTime> {
        const QVariantMap &receipts = center->postedMemory().numbers(receiptsKey);
        const auto receipt = receipts.constFind(id);
        if (receipt == receipts.cend())
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(qint64(receipt->toDouble() * 1000), Qt::UTC);
    };
    QHash<QString, NotificationRequest> pending;
    for (const NotificationRequest &request : center->pendingRequests())
        pending.insert(request.identifier, request);
    if (stopped())
        co_return;

    // With remote notifications on, the account's local reminders are withdrawn and no new ones
    // handed over. Other requests in the centre are left alone, as the prefix test shows.
    if (store->receivesRemoteNotifications()) {
        QStringList own;
        for (const QString &id : pending.keys()) {
            if (id.startsWith(prefix))
                own << id;
        }
        center->removePending(own);
        co_return;
    }

    const QList<DeadlineReminderCandidate> wanted = candidates(*store, now);
    QSet<QString> wantedIds;
    for (const DeadlineReminderCandidate &candidate : wanted)
        wantedIds.insert(candidate.identifier);
    // Only identifiers with this account's prefix can become stale, since the centre's pending
    // list is not limited to deadline reminders of this account.
    QStringList stale;
    for (const QString &id : pending.keys()) {
        if (id.startsWith(prefix) && !wantedIds.contains(id))
            stale << id;
    }
    if (stopped())
        co_return;
    center->removePending(stale);
    for (const QString &id : std::as_const(stale)) {
        const std::optional<QDateTime> receipt = receiptTime(id);
        // Only a receipt for a time still to come is removed. One from the past stays, so that its
        // reminder is not shown again if the same identifier is wanted later.
        if (receipt && *receipt > now)
            center->postedMemory().removeNumber(receiptsKey, id);
    }

    for (const DeadlineReminderCandidate &candidate : wanted) {
        if (stopped())
            co_return;
        const NotificationRequest request = reminderRequest(
            candidate, accountKey, store->taskReads().resolvedProjectName(candidate.task), now);
        // A waiting request of the running program is the system's pending request; its receipt
        // comes when it is shown.
        const std::optional<QDateTime> receipt = receiptTime(candidate.identifier);
        // A waiting request with the same texts is left as it is; with other texts, for instance
        // after a renamed project, it is handed over again and replaces the old one. If nothing
        // waits, a receipt whose time has come means the reminder was shown: one receipted for
        // 09:00 is skipped at 10:30, while one without a receipt goes out.
        if (const auto waiting = pending.constFind(candidate.identifier);
            waiting != pending.constEnd()) {
            if (waiting->title == request.title && waiting->body == request.body)
                continue;
        } else if (receipt && now >= *receipt) {
            continue;
        }
        bool accepted = false;
        try {
            accepted = co_await center->add(request);
        } catch (...) {
            // One failed request is logged and the pass goes on with the next candidate.
            logDroppedFailure("DeadlineReminders: a reminder request");
        }
        // Cancellation is deliberately not tested yet at this point: a request that was accepted
        // has to be withdrawn below first.
        if (!store || !center)
            co_return;
        if (!accepted)
            continue;
        if (stopped()) {
            // Withdrawn again, it leaves no receipt behind: the one it had before stays as it was.
            center->removePending({candidate.identifier});
            center->removeDelivered({candidate.identifier});
            if (receipt)
                center->postedMemory().setNumber(receiptsKey, candidate.identifier,
                                                 double(receipt->toSecsSinceEpoch()));
            else
                center->postedMemory().removeNumber(receiptsKey, candidate.identifier);
            co_return;
        }
    }
}
