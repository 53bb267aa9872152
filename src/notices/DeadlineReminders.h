#pragma once

#include "KelvraAccount.h"
#include "NotificationRequest.h"
#include "TodayTask.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class CancelToken;
class DesktopNotificationCenter;
class IOSNotificationSettings;
class SessionStore;

// One wanted reminder: 09:00 Shanghai on the due day, or on the day after it when overdue.
struct DeadlineReminderCandidate
{
    QString identifier;
    QDateTime fireDate;
    TodayTask task;
    bool isOverdue = false;
};

// What the reminder key is made of: the store's own (shared) task list compares at once while
// it is unchanged, so that inputs taken twice say whether the key can have moved.
struct DeadlineReminderInputs
{
    QList<TodayTask> tasks;
    std::optional<KelvraAccount> account;
    quint64 generation = 0;
    int statusNumber = 0;
    QString day;
    bool receivesRemote = false;

    bool operator==(const DeadlineReminderInputs &other) const = default;
};

// Reminders of the account's own open tasks with a due date, kept in line with the tasks by one
// pass; receipts under "kelvra.deadlineReceipts." keep a delivered reminder from coming again.
// Pending reminders are timers of the running program, so a receipt is written when a reminder
// is shown, not when it is handed over: one that still waited when the program quit comes again.
class DeadlineReminders
{
public:
    static constexpr qsizetype maximumReminders = 60;

    // Brings the account's pending reminders in line with its tasks; never throws.
    static QCoro::Task<void> scheduleDeadlineReminders(SessionStore &store, QDateTime now,
                                                       DesktopNotificationCenter &center,
                                                       CancelToken cancel);
    // The wanted reminders, sorted by fire date then identifier, at most 60.
    static QList<DeadlineReminderCandidate> candidates(const SessionStore &store,
                                                       const QDateTime &now);
    // "deadline:" account key ":" server id ":" phase ":" dispatched ms ":" due ms ":" offset.
    static QString identifier(const QString &accountKey, const TodayTask &task, int dayOffset);
    static QString accountPrefix(const QString &accountKey);
    static NotificationRequest reminderRequest(const DeadlineReminderCandidate &candidate,
                                               const QString &accountKey, const QString &project,
                                               const QDateTime &now);

    // The key that restarts the pass when it changes (generation, permission status, day,
    // remote push and each task's reminder-relevant state).
    // Made from inputs taken before; reads nothing else, so it may be made on any thread.
    static QString reminderKey(const DeadlineReminderInputs &inputs);
    static DeadlineReminderInputs reminderInputs(const SessionStore &store,
                                                 const IOSNotificationSettings &settings);
};
