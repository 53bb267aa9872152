#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

struct HandleFlowContext;
struct TodayTask;

// Terminating the work of an open dispatch item, from the dispatch panel: the reason prompt and
// the termination of each target in turn, resumed after a failure. Works the panel through the
// dispatch flow's commands.
class HandleTerminationFlow : public QObject
{
    Q_OBJECT

public:
    struct State
    {
        bool showingDispatchTermination = false;
        QString dispatchTerminationReason;
        std::optional<QString> dispatchTerminationHint;
        bool terminatingDispatch = false;
        QStringList dispatchTerminationTargets;
        QSet<QString> terminatedDispatchIDs;
        std::optional<quint64> dispatchTerminationGeneration;
    };

    HandleTerminationFlow(const HandleFlowContext &context, QObject *parent);

    const State &state() const { return m_state; }
    // Back to the defaults; the page emits.
    void reset();
    // Starts afresh for a dispatch item just opened; the caller emits.
    void startFor();
    // Forgets the targets and what was terminated; the page emits.
    void resetForAccountChange();
    // Hides the prompt with its panel; the caller emits.
    void hidePrompt();

    bool canTerminateDispatch(const TodayTask &task) const;
    bool offersDispatchTermination() const;
    void beginDispatchTermination();
    void cancelDispatchTermination();
    void setDispatchTerminationReason(const QString &text);
    QCoro::Task<void> terminateDispatch();

private:
    const HandleFlowContext &m_context;
    State m_state;
};
