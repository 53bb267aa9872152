#pragma once

#include "PageContext.h"
#include "PageModel.h"
#include "TaskPageInputs.h"
#include "TaskPageRules.h"

#include <QPointer>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class SessionStore;

// The task centre's own state (stage chip, project chip, picked days) and what the page draws
// from the store through the rules of TaskPageRules. Re-reads the store on each of its changes
// and emits `changed` once per change of either.
class TaskPageModel : public PageModel
{
    Q_OBJECT
public:
    TaskPageModel(const PageContext &context, QObject *parent = nullptr);
    ~TaskPageModel() override;

    void resetToDefaults() override;

    const Clock &clock() const { return *m_context.clock; }

    const QString &selectedFilter() const { return m_choices.selectedFilter; }
    void setSelectedFilter(const QString &filter);
    const QString &selectedProjectId() const { return m_choices.selectedProjectId; }
    // Pressing the chosen chip clears the choice; another chip takes its place.
    void toggleProject(const QString &entryId);
    const CalendarDaySelection &selectedDays() const { return m_choices.selectedDays; }
    void setSelectedDays(const CalendarDaySelection &selection);
    void tapDay(const QDateTime &day);

    // The rules over the store's current lists and the current choices.
    const TaskPageRules &rules() const { return *m_rules; }
    const TaskPageInputs &inputs() const { return m_inputs; }
    // Moves whenever rules() are made anew (other inputs or choices): the lists drawn from the
    // rules of one revision stand as they are.
    quint64 rulesRevision() const { return m_rulesRevision; }

    bool isSignedIn() const;
    bool isLoadingTasks() const;
    bool canEditTasks() const;
    // Placeholders stand in while the first task sync runs with nothing to show.
    bool showsPlaceholders() const;

    // Hands the host the weekday of the picked days, then asks it for the new-task sheet.
    void beginCreatingTask();
    void openTask(const TodayTask &task);
    // The pulled refresh: every task read again, silently; nothing for a guest.
    QCoro::Task<void> refresh();

signals:
    void changed();

private:
    void readStore();
    void rebuildRules();

    PageContext m_context;
    QPointer<SessionStore> m_storePointer;
    TaskPageRules::Choices m_choices;
    // The store's browseable rows the inputs' board was made of (a shared copy), once read.
    std::optional<TaskRows> m_boardMadeFrom;
    TaskPageInputs m_inputs;
    TaskPageRules::Memo m_memo;
    std::unique_ptr<TaskPageRules> m_rules;
    quint64 m_rulesRevision = 0;
};
