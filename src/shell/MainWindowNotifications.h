#pragma once

#include "CancelSource.h"
#include "DeadlineReminders.h"
#include "NotificationServices.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QStringList>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <optional>

class SessionStore;
class MainWindowModel;
struct NoticeItem;

// The main window's side of notifications: opens the destination of a tapped notification,
// keeps the deadline reminders, push registration and new-notice announcements in step with
// their signatures, and reads the permission when the window appears and comes to the front.
class MainWindowNotifications : public QObject
{
    Q_OBJECT
public:
    MainWindowNotifications(MainWindowModel *model, SessionStore *store,
                            NotificationServices services, QObject *parent = nullptr);
    ~MainWindowNotifications() override;

    // Generation, permission status (-1 unread) and registration revision.
    QString pushSignature() const;
    // Whether the handle centre has notices: the sidebar's dot, as of the last check (which
    // runs in a turn of its own after each change).
    bool showsNoticeDot() const;
    // The window came to the front: permission, activation refresh and collaboration stamp.
    void sceneDidBecomeActive();

signals:
    void noticeDotChanged();

private:
    // How many times the checks' lists are built beside the GUI thread while changes keep
    // coming before the checks run on what is there. A sign-in or a refresh brings a few
    // changes in a row (the tasks, the directory, the projects' figures), each while the
    // lists of the last are being built.
    static constexpr int maxPrepareRounds = 6;
    // How long and how often the checks wait for a stream of changes to pause.
    static constexpr int putOffMilliseconds = 250;
    static constexpr int maxChecksPutOff = 8;
    struct PreparedReminder
    {
        DeadlineReminderInputs inputs;
        QString key;
    };

    void checkLater();
    QCoro::Task<void> prepareThenCheck();
    QCoro::Task<void> prepareChecks();
    void refreshTriggers();
    QCoro::Task<void> openPendingDestination(QUuid id, quint64 run);
    QCoro::Task<void> scheduleReminders(CancelToken cancel);
    QCoro::Task<void> registerForPush();
    QCoro::Task<void> readNotificationStatus();

    QPointer<MainWindowModel> m_model;
    QPointer<SessionStore> m_store;
    NotificationServices m_services;
    QTimer m_triggerTimer;
    bool m_refreshing = false;
    bool m_noticeDot = false;
    bool m_refreshAgain = false;
    bool m_preparing = false;
    bool m_prepareAgain = false;
    int m_checksPutOff = 0;
    std::optional<PreparedReminder> m_preparedReminder;

    std::optional<QUuid> m_pendingDestinationID;
    quint64 m_destinationRun = 0;
    std::optional<QString> m_reminderSignature;
    std::optional<DeadlineReminderInputs> m_reminderInputs;
    std::optional<CancelSource> m_reminderCancel;
    std::optional<QString> m_pushSignature;
    std::optional<QString> m_noticeSignature;
};
