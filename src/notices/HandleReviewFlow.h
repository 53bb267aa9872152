#pragma once

#include "NoticeItem.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <optional>

struct HandleFlowContext;

// The review panel of an open review item: the pass, and the return with its reason prompt.
class HandleReviewFlow : public QObject
{
    Q_OBJECT

public:
    struct State
    {
        std::optional<NoticeItem> reviewItem;
        bool reviewing = false;
        QString returnReason;
        bool showingReturnReason = false;
        std::optional<QString> returnHint;
        std::optional<QString> reviewHint;
    };

    HandleReviewFlow(const HandleFlowContext &context, QObject *parent);

    const State &state() const { return m_state; }
    // Back to the defaults; the page emits.
    void reset();
    // Opens the panel on the item; the caller emits.
    void open(const NoticeItem &item);
    // Closes the panel and its prompt; the page emits.
    void resetForAccountChange();

    // The store's copies of the open item's work items.
    QList<TodayTask> currentReviewTasks() const;
    void beginReviewReturn();
    void closeReview();
    void cancelReturnReason();
    bool canCloseReview() const;
    bool canCloseReturnPrompt() const;
    void setReturnReason(const QString &text);
    QCoro::Task<void> returnReview();
    QCoro::Task<void> passReview();

private:
    const HandleFlowContext &m_context;
    State m_state;
};
