/*
 * Sends picked tasks to their assignees, with one request for each distinct pair of assignee and
 * due instant. dispatchTask checks the whole list, sorts it into groups and runs them one after
 * another through performWrite; sendDispatchGroup makes the API call and applies the reply. The
 * account token taken at the start is compared again before each group and after each reply, so an
 * account switch stops the groups still waiting.
 */
#include "SessionStore.h"

#include "KelvraAPIError.h"
#include "TaskCompletionReply.h"

#include <QPointer>

bool SessionStore::dispatchGroupMatches(const DispatchItem &first, const DispatchItem &item)
{
    // Compares instants, not wall-clock times: 10:00 at UTC+2 and 08:00 UTC land in the same
    // group.
    return first.assigneeId == item.assigneeId
        && first.dueAt.toMSecsSinceEpoch() == item.dueAt.toMSecsSinceEpoch();
}

QCoro::Task<void> SessionStore::dispatchTask(QList<DispatchItem> items)
{
    if (items.isEmpty())
        co_return;
    QPointer<SessionStore> self(this);
    const QString token = requireAccountToken();
    for (const DispatchItem &item : std::as_const(items)) {
        // Runs ahead of the first write, so a single missing date rejects the whole list with
        // nothing sent.
        if (!item.dueAt.isValid())
            throw KelvraAPIError::unavailable(QStringLiteral("请选择截止时间"));
    }
    QList<QList<DispatchItem>> groups;
    // Groups keep the order of first appearance: items (A, 9:00), (B, 9:00), (A, 9:00) become
    // [1st, 3rd] and [2nd]. A group is created with its first item, so candidate.first() has
    // something to return.
    for (const DispatchItem &item : std::as_const(items)) {
        const auto group = std::find_if(groups.begin(), groups.end(), [&](const auto &candidate) {
            return dispatchGroupMatches(candidate.first(), item);
        });
        if (group == groups.end())
            groups.append(QList<DispatchItem> {item});
        else
            group->append(item);
    }
    for (const QList<DispatchItem> &group : std::as_const(groups)) {
        // Groups sent in earlier rounds stay sent when this throws.
        if (!self || !isCurrentAccount(token))
            throw accountSwitchedError();
        co_await performWrite([this, &group]() { return sendDispatchGroup(group); });
        if (!self)
            co_return;
        schedulePullAfterWrite();
    }
}

QCoro::Task<void> SessionStore::sendDispatchGroup(QList<DispatchItem> group)
{
    QPointer<SessionStore> self(this);
    const QString token = requireAccountToken();
    // Refers into the by-value parameter, which lives in the coroutine frame and so outlasts the
    // co_await. The id of this item is also part of itemIds.
    const DispatchItem &first = group.first();
    QStringList itemIds;
    for (const DispatchItem &item : std::as_const(group))
        itemIds << item.taskId;
    std::optional<TaskCompletionReply> reply;
    try {
        reply = co_await m_api.dispatchTask(token, first.taskId, first.assigneeId, first.dueAt,
                                            itemIds);
    } catch (const KelvraAPIError &error) {
        if (self)
            signOutIfRefused(error, token);
        throw;
    }
    if (!self || !isCurrentAccount(token))
        throw accountSwitchedError();
    applyCompletionReply(reply->task, reply->items);
}
