#pragma once

#include "TodayTask.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

class TaskDetailContext;

struct TaskHistoryState
{
    QStringList taskHistory;
    QString historyHint;
    bool isHistoryPresented = false;
    bool historyLoading = false;
    int historyEpoch = 0;
};

// The overlay's history panel: which tasks it reads, its opening, loading and closing. A load
// that finds the panel closed or the account changed applies nothing.
class TaskDetailHistory
{
public:
    explicit TaskDetailHistory(const TaskDetailContext &context);

    const TaskHistoryState &state() const { return m_state; }
    // The server tasks whose history a super account may read, each once.
    QList<TodayTask> targets() const;
    void open();
    void close();
    QCoro::Task<void> load();
    // Closes the panel and voids a load under way, without a change signal.
    void reset();

private:
    friend class TaskDetailTestAccess;

    const TaskDetailContext &m_context;
    TaskHistoryState m_state;
};
