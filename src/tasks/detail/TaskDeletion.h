#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class StoreFailure;
class TaskDetailContext;

struct TaskDeletionState
{
    bool isTerminateDialogPresented = false;
    bool isRestoreConfirmPresented = false;
    QString terminateReason;
    std::optional<QString> terminateHint;
    QStringList terminationTargets;
    QSet<QString> terminatedTargetIds;
    std::optional<QString> restoreHint;
};

// Ending a task from the detail and bringing an ended one back: the prompts, the reason, the
// targets and the runs. A failed termination keeps what the service already terminated, so
// confirming again sends only the rest.
class TaskDeletion
{
public:
    explicit TaskDeletion(const TaskDetailContext &context);

    const TaskDeletionState &state() const { return m_state; }
    bool showsTerminateButton() const;
    bool showsRestoreButton() const;
    // The server ids of the items, each once, without placeholders.
    QStringList targetIds() const;
    // The ids a termination sends, in first-occurrence order; the publish stage keeps the first.
    QStringList terminationTargets() const;

    void beginTermination();
    void cancelTermination();
    void setTerminateReason(const QString &reason);
    // The prompt's confirmation; the run is not kept and cannot be cancelled.
    void confirmTermination();
    QCoro::Task<void> terminate();
    void beginTerminationWork(const QString &reason);
    void showTerminationFailure(const StoreFailure &error);

    void askRestore();
    void cancelRestore();
    QCoro::Task<void> restore();
    void showRestoreFailure(const StoreFailure &error);

private:
    friend class TaskDetailTestAccess;

    const TaskDetailContext &m_context;
    TaskDeletionState m_state;
};
