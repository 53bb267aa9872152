#pragma once

#include "AccountProject.h"
#include "AppTab.h"
#include "NotificationServices.h"
#include "PageContext.h"
#include "TodayTask.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class Clock;
class MainWindowNotifications;
class PageRegistry;
class Scheduler;
class SessionStore;
enum class SessionSource;
class SheetStack;

// The main window's state: the page shown, the sheet stack and the flags bound into pages; the
// actions every page uses (open a task, sign out) and the triggers that keep the store's
// watches in step with the window.
class MainWindowModel : public QObject
{
    Q_OBJECT
public:
    // Without notification services the window leaves notifications alone. The pages are the
    // application's unless `pages` is given; it outlives the model.
    MainWindowModel(SessionStore *store, const Clock &clock,
                    std::optional<NotificationServices> notifications = std::nullopt,
                    QObject *parent = nullptr, const PageRegistry *pages = nullptr);
    ~MainWindowModel() override;

    const Clock &clock() const { return m_clock; }
    // The pages and sheets the window shows.
    const PageRegistry &pages() const { return m_pages; }
    MainWindowNotifications *notifications() const { return m_notifications; }
    // The handle centre has notices.
    bool showsNoticeDot() const;

    AppTab tab() const { return m_tab; }
    void setTab(AppTab tab);
    // Whether the account may read the page; the router shows the gate otherwise.
    bool allowsTab(AppTab tab) const;
    // The pages the sidebar offers, and whether it offers the finance page.
    QList<AppTab> allowedTabs() const;
    bool showsFinance() const;

    // The sheets shown over the pages; pages present theirs here.
    SheetStack *sheets() const { return m_sheets; }
    // What every page is made with.
    PageContext pageContext();
    // The pages' timers; the system's unless set before the view is made.
    void setPageScheduler(Scheduler *scheduler) { m_pageScheduler = scheduler; }
    // A page is saving: the sidebar holds still.
    bool isSidebarBusy() const { return m_sidebarBusy; }

    // The main window's sheets, read from and written to the stack.
    std::optional<TodayTask> selectedTask() const;
    bool selectedTaskAllowsRestore() const;
    void openTask(const TodayTask &task, bool allowsRestore);
    void closeTaskDetail();

    bool isCreatingTask() const;
    // The create-task sheet carries the weekday index it was opened with.
    void setCreatingTask(bool creating, int weekdayIndex = 0);
    bool isTaskSearchPresented() const { return m_isTaskSearchPresented; }
    void setTaskSearchPresented(bool presented);
    int createWeekdayIndex() const;
    // Written by the task page before it asks for the sheet; a shown sheet takes it over.
    void setCreateWeekdayIndex(int weekdayIndex);
    bool isCreatingProject() const;
    void setCreatingProject(bool creating);
    bool isShowingProjectDetail() const { return m_isShowingProjectDetail; }
    void setShowingProjectDetail(bool showing);
    bool isShowingProfileDetail() const { return m_isShowingProfileDetail; }
    void setShowingProfileDetail(bool showing);
    std::optional<AccountProject> selectedProject() const;
    void setSelectedProject(const std::optional<AccountProject> &project);

    QString notificationOpenError() const;
    bool showsNotificationOpenError() const;
    void showNotificationOpenError(const QString &message);
    void dismissNotificationOpenError();

    void signOut();
    // The window came to the front.
    void sceneDidBecomeActive();

signals:
    void changed();
    void tabChanged(AppTab tab);

private:
    void storeChanged();
    void settleTab();
    void tabDidChange(AppTab tab);
    // Starts the watches, and the activation once the current change of the store is over.
    void startStoreWatches();
    void emitChanged();

    QPointer<SessionStore> m_store;
    const Clock &m_clock;
    const PageRegistry &m_pages;
    MainWindowNotifications *m_notifications = nullptr;
    SheetStack *m_sheets;

    AppTab m_tab = AppTab::Home;
    bool m_isTaskSearchPresented = false;
    int m_createWeekdayIndex = 0;
    bool m_isShowingProjectDetail = false;
    bool m_isShowingProfileDetail = false;
    QList<AccountProject> m_createdProjects;

    Scheduler *m_pageScheduler;
    bool m_sidebarBusy = false;
    QList<AppTab> m_seenAllowedTabs;
    std::optional<SessionSource> m_seenSource;
};
