/*
 * Passes a screen or returns it with a reason, then applies the task records that come back. Both
 * methods run their body inside runWrite and check the token again after the reply, so an answer
 * is not applied to another session. They treat a refused token differently: passScreen hands the
 * error to signOutIfRefused, while returnScreen only passes it on.
 */
#include "SessionStore.h"

#include "KelvraAPIError.h"
#include "KelvraTaskRecord.h"
#include "TaskCompletionReply.h"

#include <QJsonObject>
#include <QPointer>

namespace {

constexpr int returnTimeoutSeconds = 15;

} // namespace

QCoro::Task<void> SessionStore::passScreen(QString taskId, qint64 expectedVersion,
                                           bool useStoredVersion)
{
    // Capturing by reference works because the parameters live in this coroutine's frame, which
    // stays suspended until runWrite finishes.
    co_await runWrite([&]() -> QCoro::Task<void> {
        QPointer<SessionStore> self(this);
        const QString token = requireAccountToken();
        std::optional<qint64> version = expectedVersion;
        // Read inside the write body, so it is the version held when the body runs. With
        // expectedVersion 7 and a stored version 9, true sends 9 and false sends 7; true with a
        // task the store does not hold sends no version.
        if (useStoredVersion) {
            const auto stored = remoteTaskById(taskId);
            version = stored ? std::optional<qint64>(stored->version) : std::nullopt;
        }
        std::optional<TaskCompletionReply> reply;
        try {
            reply = co_await m_api.passScreen(token, taskId, version);
        } catch (const KelvraAPIError &error) {
            if (self)
                signOutIfRefused(error, token);
            throw;
        }
        if (!self || !isCurrentAccount(token))
            throw accountSwitchedError();
        applyCompletionReply(reply->task, reply->items);
    });
}

QCoro::Task<void> SessionStore::returnScreen(QString taskId, QString reason, qint64 expectedVersion)
{
    co_await runWrite([&]() -> QCoro::Task<void> {
        QPointer<SessionStore> self(this);
        if (!m_sessionToken)
            throw KelvraAPIError::unauthorized();
        const QString token = *m_sessionToken;
        const QJsonObject body {{QLatin1String("reason"), reason},
                                {QLatin1String("expectedVersion"), expectedVersion}};
        // A refused token is passed on: a return never signs out.
        const QJsonObject answer
            = co_await m_api.postJSON(KelvraAPI::taskPath(taskId, QStringLiteral("/return-screen")),
                                      body, token, returnTimeoutSeconds);
        // toObject() gives an empty object for a missing or non-object value, so the isObject()
        // test below is what catches a reply such as {"completed": null}.
        const auto record
            = KelvraTaskRecord::fromJson(answer.value(QLatin1String("completed")).toObject());
        // The return may have taken effect on the server although its result cannot be read, so
        // nothing is applied and the user is asked to refresh.
        if (!answer.value(QLatin1String("completed")).isObject() || !record)
            throw KelvraAPIError::unavailable(QStringLiteral("退回结果尚未确认，请刷新核对"));
        if (!self || m_sessionToken != token)
            throw KelvraAPIError::unauthorized();
        applyTaskRecords({*record});
    });
}
