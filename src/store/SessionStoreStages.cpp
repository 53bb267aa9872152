/*
 * Sends the requests that finish a stage of a task (topic, script, shoot and edit) and merges the
 * confirmed result into the store. The public methods run inside runWrite and hand completeStage a
 * callable that turns a token into a request. completeStage takes the token once, awaits the
 * request, and applies the reply only if the same account is still current. Topic and script build
 * their JSON here and go through postStage, while shoot and edit use calls of the API object.
 */
#include "SessionStore.h"

#include "EditSubmissionReply.h"
#include "KelvraAPIError.h"
#include "TaskCompletionReply.h"

#include <QJsonArray>
#include <QPointer>

namespace {

constexpr int stageTimeoutSeconds = 45;

// Keeps the order of the dates, so entry i of the array belongs to entry i of the list. One second
// after the epoch in UTC becomes 1000.
QJsonArray milliseconds(const QList<QDateTime> &dates)
{
    QJsonArray array;
    for (const QDateTime &date : dates)
        array.append(date.toMSecsSinceEpoch());
    return array;
}

// One stage completion: the request, then the merge when the reply is still this account's.
// A refused token signs out only while it is still the session's.
template<typename Send> QCoro::Task<void> completeStage(SessionStore *store, Send send)
{
    // The store can be destroyed while the request is suspended, so a guarded pointer is taken
    // first and tested before each later use.
    QPointer<SessionStore> self(store);
    const QString token = store->requireAccountToken();
    std::optional<TaskCompletionReply> reply;
    try {
        reply = co_await send(token);
    } catch (const KelvraAPIError &error) {
        // The error is rethrown whether or not the store still exists, so the caller learns of the
        // failure even when no sign-out can follow.
        if (self)
            self->signOutIfRefused(error, token);
        throw;
    }
    // The request has succeeded by now, so a switched account ends the coroutine quietly: the
    // reply is dropped instead of being merged into another account's tasks.
    if (!self || !self->isCurrentAccount(token))
        co_return;
    self->applyCompletionReply(reply->task, reply->items);
}

// The two keys name the fields of the answer that hold the confirmation and the follow-up tasks.
// An answer that cannot be read as a completion raises the unconfirmed message, which also passes
// through the catch in completeStage.
QCoro::Task<TaskCompletionReply> postStage(const KelvraAPI &api, QString token, QString path,
                                           QJsonObject body, QString confirmationKey,
                                           QString followUpKey, QString unconfirmed)
{
    const QJsonObject answer = co_await api.postJSON(path, body, token, stageTimeoutSeconds);
    auto reply = TaskCompletionReply::fromJson(answer, confirmationKey, followUpKey);
    if (!reply)
        throw KelvraAPIError::unavailable(unconfirmed);
    co_return std::move(*reply);
}

} // namespace

QCoro::Task<void> SessionStore::completeTopic(QString taskId, QStringList itemIds, QDateTime dueAt,
                                              QList<QDateTime> dueAts, QStringList assigneeIds,
                                              QStringList titles, bool handoff)
{
    QJsonObject body {{QLatin1String("itemIds"), QJsonArray::fromStringList(itemIds)},
                      {QLatin1String("titles"), QJsonArray::fromStringList(titles)},
                      {QLatin1String("handoff"), handoff}};
    // A handoff leaves both deadline fields out of the body, so dueAt and dueAts are ignored when
    // handoff is true.
    if (!handoff) {
        body.insert(QLatin1String("dueAt"), dueAt.toMSecsSinceEpoch());
        body.insert(QLatin1String("dueAts"), milliseconds(dueAts));
    }
    if (!assigneeIds.isEmpty())
        body.insert(QLatin1String("assigneeIds"), QJsonArray::fromStringList(assigneeIds));
    const QString path = KelvraAPI::taskPath(taskId, QStringLiteral("/complete-topic"));
    co_await runWrite([this, &path, &body]() {
        return completeStage(this, [this, &path, &body](const QString &token) {
            return postStage(m_api, token, path, body, QStringLiteral("completed"),
                             QStringLiteral("items"), QStringLiteral("选题完成未确认"));
        });
    });
}

QCoro::Task<void> SessionStore::completeScript(QString taskId, QStringList itemIds,
                                               QStringList assigneeIds, QDateTime dueAt,
                                               QList<QDateTime> dueAts, QString scriptUrl,
                                               QStringList titles, bool handoff)
{
    QJsonObject body {{QLatin1String("itemIds"), QJsonArray::fromStringList(itemIds)},
                      {QLatin1String("scriptUrl"), scriptUrl},
                      {QLatin1String("handoff"), handoff}};
    // Unlike in completeTopic, the assignees depend on handoff: without one they are sent even as
    // an empty list, and with one they are left out. Titles are sent only when there are some.
    if (!handoff) {
        body.insert(QLatin1String("assigneeIds"), QJsonArray::fromStringList(assigneeIds));
        body.insert(QLatin1String("dueAt"), dueAt.toMSecsSinceEpoch());
        body.insert(QLatin1String("dueAts"), milliseconds(dueAts));
    }
    if (!titles.isEmpty())
        body.insert(QLatin1String("titles"), QJsonArray::fromStringList(titles));
    const QString path = KelvraAPI::taskPath(taskId, QStringLiteral("/complete-script"));
    co_await runWrite([this, &path, &body]() {
        return completeStage(this, [this, &path, &body](const QString &token) {
            return postStage(m_api, token, path, body, QStringLiteral("completed"),
                             QStringLiteral("shoots"), QStringLiteral("脚本完成未确认"));
        });
    });
}

QCoro::Task<void> SessionStore::completeShoot(QString taskId, QStringList assigneeIds,
                                              QStringList itemIds, QList<QDateTime> dueAts,
                                              QStringList titles, bool handoff)
{
    // Capturing by reference works because the parameters live in this coroutine's frame, which
    // stays suspended here until the write has ended.
    co_await runWrite([&]() {
        return completeStage(this, [&](const QString &token) {
            return m_api.completeShoot(token, taskId, assigneeIds, itemIds, dueAts, titles,
                                       handoff);
        });
    });
}

namespace {

// Converts an edit reply into the type completeStage expects, so submitEdit shares the same merge
// and sign-out path. A failure of the inner request surfaces at the co_await and reaches
// completeStage unchanged.
QCoro::Task<TaskCompletionReply> submitted(QCoro::Task<EditSubmissionReply> request)
{
    EditSubmissionReply reply = co_await std::move(request);
    co_return TaskCompletionReply {std::move(reply.task), std::move(reply.items)};
}

} // namespace

QCoro::Task<void> SessionStore::submitEdit(QString taskId, QStringList itemIds,
                                           std::optional<QDateTime> dueAt,
                                           std::optional<QList<QDateTime>> dueAts,
                                           QStringList covers, QStringList captions, bool handoff)
{
    co_await runWrite([&]() {
        return completeStage(this, [&](const QString &token) {
            return submitted(
                m_api.submitEdit(token, taskId, itemIds, dueAt, dueAts, covers, captions, handoff));
        });
    });
}
