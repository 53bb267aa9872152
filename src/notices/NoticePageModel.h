#pragma once

#include "NoticePageState.h"
#include "PageModel.h"
#include "ProjectPerson.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>

class Clock;
class IOSNotificationSettings;
class StoreFailure;
class NoticeBoard;
class SessionStore;
struct NotificationDestination;
struct PageContext;

// The handle centre: its list of handle items by tab, the review panel with its pass and
// return, the dispatch overlay with its form, dispatch and termination, and the notification
// that points at an item. Widgets render it and forward their input to it.
class NoticePageModel : public PageModel
{
    Q_OBJECT

public:
    using OpenTask = std::function<void(const TodayTask &task)>;

    NoticePageModel(SessionStore &store, const Clock &clock, NoticeBoard &board,
                    IOSNotificationSettings *notificationSettings, OpenTask onOpen,
                    QObject *parent = nullptr);
    // The page of the main window: the shared board and settings, the window's task opener.
    NoticePageModel(const PageContext &context, QObject *parent = nullptr);

    static const QString sharedKey;

    // The page shown again starts from its defaults.
    void resetToDefaults() override;

    const NoticePageState &state() const { return m_state; }
    const Clock &clock() const { return m_clock; }
    NoticeBoard &board() const { return m_board; }
    bool isSignedIn() const;

    // The list.
    QList<NoticeItem> handleItems(const QString &tab) const;
    // The positions in the list of the tab "全部" of the items shown under `tab`.
    static QList<qsizetype> handlePositions(const QList<NoticeItem> &all, const QString &tab);
    void setHandleTab(const QString &tab);
    void openHandleItem(const NoticeItem &item);
    void resetForAccountChange();
    void openPendingHandleDestination(const NotificationDestination &destination);
    QCoro::Task<void> refreshHandleCentre();

    // Lookups.
    TodayTask liveTask(const TodayTask &task) const;
    // The name of the task's project as the lists show it.
    QString projectName(const TodayTask &task) const;
    QList<TodayTask> currentReviewTasks() const;
    QList<TodayTask> dispatchTargets() const;
    QString dispatchStationWord() const;
    QString dispatchDeadlineLabel() const;
    bool canEditHandle() const;
    bool isPublishDispatch() const;
    QList<ProjectPerson> assignablePeople() const;
    std::optional<ProjectPerson> publishPerson() const;

    // The review panel.
    void beginReviewReturn();
    void closeReview();
    void cancelReturnReason();
    bool canCloseReview() const;
    bool canCloseReturnPrompt() const;
    QCoro::Task<void> returnReview();
    QCoro::Task<void> passReview();

    // The dispatch overlay.
    void closeDispatch();
    bool canCloseDispatch() const;
    bool dispatchPrimaryBusy() const;
    bool canTerminateDispatch(const TodayTask &task) const;
    bool offersDispatchTermination() const;
    void beginDispatchTermination();
    void cancelDispatchTermination();
    QCoro::Task<void> terminateDispatch();
    QCoro::Task<void> sendDispatch();
    QCoro::Task<void> saveHandleEdits(QList<TodayTask> tasks);

    // The dispatch form's choices.
    QString dispatchPersonId(const QString &key) const;
    std::optional<QDateTime> dispatchDue(const QString &key) const;
    std::optional<QString> storedDispatchPersonId(const TodayTask &task) const;
    std::optional<QDateTime> storedDispatchDue(const TodayTask &task) const;
    bool isCaptionMissing(const TodayTask &task) const;
    QString dispatchDueText(const QDateTime &date) const;
    void setDispatchPerson(const QString &personId, const QString &key);
    void setDispatchDue(const QDateTime &date, const QString &key);
    void toggleSplitDispatchPeople();
    void toggleSplitDispatchTimes();
    void openPersonPicker(const QString &key);
    void pickDispatchPerson(const ProjectPerson &person, const QString &key);
    void openTimePicker(const QString &key);
    // A popover reports its closing; a late report never closes another key's popover.
    void personPickerClosed(const QString &key);
    void timePickerClosed(const QString &key);
    void clearDispatchHint();

    // The drafts.
    QString handleTitle(const TodayTask &task) const;
    void setHandleTitle(const QString &key, const QString &text);
    QString captionText(const TodayTask &task) const;
    void setCaptionDraft(const QString &key, const QString &text);
    void setCaptionFocus(const std::optional<QString> &key);
    void setRemarkDraft(const QString &text);
    void setRemarkFocused(bool focused);
    void setReturnReason(const QString &text);
    void setDispatchTerminationReason(const QString &text);

    // Runs one of the flows detached; it reports through the state only.
    void startHandleTask(QCoro::Task<void> work);

    // Reasons are counted in characters as the user sees them, after trimming.
    static qsizetype visibleLength(const QString &text);

signals:
    // The page's own state changed.
    void changed();
    // The store's or the board's items changed.
    void itemsChanged();

private:
    void watchSources();
    void storeChanged();
    void takePendingDestination();
    QList<NoticeItem> allHandleItems() const;
    QList<TodayTask> workItems(const TodayTask &task) const;
    qint64 expectedVersion(const TodayTask &task) const;
    void prepareDispatch(const NoticeItem &item, const QList<TodayTask> &work);
    void emitChanged();

    QPointer<SessionStore> m_store;
    const Clock &m_clock;
    NoticeBoard &m_board;
    QPointer<IOSNotificationSettings> m_settings;
    OpenTask m_onOpen;
    NoticePageState m_state;
    quint64 m_seenGeneration = 0;
};
