#pragma once

#include "HandleFlowContext.h"
#include "HandleListFlow.h"
#include "PageModel.h"

#include <QPointer>

#include <QCoro/QCoroTask>

class Clock;
class HandleDispatchFlow;
class HandleDraftFlow;
class HandleReviewFlow;
class HandleTerminationFlow;
class IOSNotificationSettings;
class NoticeBoard;
class SessionStore;
struct PageContext;

// The handle centre: the reads its views share, its life cycle, and one object per flow (the
// list, the drafts of the open item, the review, the dispatch and the termination). Widgets
// read a flow's state and forward their input to its commands.
class NoticePageModel : public PageModel
{
    Q_OBJECT

public:
    using OpenTask = HandleListFlow::OpenTask;

    NoticePageModel(SessionStore &store, const Clock &clock, NoticeBoard &board,
                    IOSNotificationSettings *notificationSettings, OpenTask onOpen,
                    QObject *parent = nullptr);
    // The page of the main window: the shared board and settings, the window's task opener.
    NoticePageModel(const PageContext &context, QObject *parent = nullptr);

    // The page shown again starts from its defaults.
    void resetToDefaults() override;
    // Closes the panels and forgets the termination; the form's choices stay until the next
    // item is opened.
    void resetForAccountChange();

    const Clock &clock() const { return *m_context.clock; }
    NoticeBoard &board() const { return *m_context.board; }
    bool isSignedIn() const;
    bool canEditHandle() const;
    TodayTask liveTask(const TodayTask &task) const;
    // The name of the task's project as the lists show it.
    QString projectName(const TodayTask &task) const;

    HandleListFlow *list() const { return m_list; }
    HandleDraftFlow *drafts() const { return m_drafts; }
    HandleReviewFlow *reviews() const { return m_reviews; }
    HandleDispatchFlow *dispatch() const { return m_dispatch; }
    HandleTerminationFlow *terminations() const { return m_terminations; }

    // Runs one of the flows detached; it reports through the flows' state only.
    void startHandleTask(QCoro::Task<void> work);

signals:
    // The page's own state changed.
    void changed();
    // The store's or the board's items changed.
    void itemsChanged();

private:
    void storeChanged();
    // The board's handle list made again beside the GUI thread, then the items' change.
    QCoro::Task<void> prepareItems();

    HandleFlowContext m_context;
    HandleListFlow *m_list;
    HandleDraftFlow *m_drafts;
    HandleReviewFlow *m_reviews;
    HandleDispatchFlow *m_dispatch;
    HandleTerminationFlow *m_terminations;
    quint64 m_seenGeneration = 0;
};
