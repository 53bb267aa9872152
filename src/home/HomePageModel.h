#pragma once

#include "HomeListInputs.h"
#include "KelvraAccount.h"
#include "PageModel.h"
#include "TodayTask.h"

#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class Clock;
class SessionStore;
struct PageContext;

// The home page's state: its filters, its search and what it reads of the session. The page
// keeps it while other pages show; an account change leaves a project filter only while the
// projects still offer it.
class HomePageModel : public PageModel
{
    Q_OBJECT
public:
    explicit HomePageModel(const PageContext &context, QObject *parent = nullptr);

    const Clock &clock() const { return m_clock; }
    bool isSignedIn() const;
    std::optional<KelvraAccount> account() const;
    bool showsWriteBusy() const;
    // Whether the project row has anything to show once loaded.
    bool hasHomeProjects() const;

    const QString &projectFilter() const { return m_projectFilter; }
    void setProjectFilter(const QString &filter);
    const QString &taskFilter() const { return m_taskFilter; }
    void setTaskFilter(const QString &filter);
    const QString &selectedHomeProjectId() const { return m_selectedHomeProjectId; }
    void setSelectedHomeProjectId(const QString &id);
    // A tap on a project tile: the active tile clears the selection, another selects itself.
    void toggleHomeProject(const QString &id);
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    // What the lists read: the session's lists and the filters above.
    HomeListInputs homeListInputs() const;
    // Row `row` of today's tasks while the list is still at `revision`; null otherwise.
    const TodayTask *todayTask(qsizetype row, quint64 revision) const;

    void openTask(const TodayTask &task);
    // Full task sync from the start, for an account; nothing for a guest.
    QCoro::Task<void> refresh();

signals:
    void changed();

private:
    void storeChanged();

    QPointer<SessionStore> m_store;
    const Clock &m_clock;
    std::function<void(const TodayTask &task, bool allowsRestore)> m_openTask;
    QString m_projectFilter;
    QString m_taskFilter;
    QString m_selectedHomeProjectId;
    QString m_searchText;
    QStringList m_seenProjectFilterTitles;
};
