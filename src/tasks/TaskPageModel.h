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
// and emits `changed` once per change of either. A large organisation's board and the figures
// over it are worked out beside the GUI thread: until they come, the rules stay those of the
// last reading, and `changed` follows once more when they are taken.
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

    // Readings of at least `rows` browseable rows are worked out beside the GUI thread; the
    // first reading is always made at once.
    static constexpr qsizetype defaultPreparedFrom = 1000;
    void setPreparedFrom(qsizetype rows) { m_preparedFrom = rows; }
    // A reading of the store is being worked out beside the GUI thread.
    bool isPreparing() const { return m_pending.has_value(); }

    // Hands the host the weekday of the picked days, then asks it for the new-task sheet.
    void beginCreatingTask();
    void openTask(const TodayTask &task);
    // The pulled refresh: every task read again, silently; nothing for a guest.
    QCoro::Task<void> refresh();

signals:
    void changed();

private:
    // What the rules read of the store, and the browseable rows the board is made of (the board
    // itself is made once the reading is known to be new).
    struct Reading
    {
        TaskPageInputs inputs;
        TaskRows browseable;
        bool isSameAs(const Reading &other) const;
    };
    Reading readInputs() const;
    void readStore();
    // Whether an empty board still has completed or terminated tasks in the archive.
    bool hasArchiveTasks(const QList<TodayTask> &board) const;
    // The board and the figures of the pending reading worked out beside the GUI thread and
    // taken, then those of a reading that came meanwhile, until none is pending.
    QCoro::Task<void> prepare();
    // The reading's inputs and the memo over them become the model's.
    void take(Reading reading, TaskPageRules::Memo memo);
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
    // The latest reading not yet taken, the count of readings, which a preparation checks, and
    // whether a preparation runs.
    std::optional<Reading> m_pending;
    quint64 m_readRound = 0;
    bool m_preparing = false;
    qsizetype m_preparedFrom = defaultPreparedFrom;
};
