/*
 * Fetches the signed-in viewer, the collaboration stamps and the people lists, each with one
 * request under its own timeout. The viewer goes through exchange, so its failures are turned into
 * errors here; the other two read the JSON object that get returns.
 */
#include "KelvraAPI.h"
#include "OffThread.h"
#include "KelvraAPIError.h"
#include "KelvraPerson.h"
#include "KelvraViewer.h"
#include "ViewerReply.h"

#include "JsonReading.h"

#include <QJsonDocument>

namespace {
constexpr int viewerTimeoutSeconds = 20;
constexpr int collabTimeoutSeconds = 15;
constexpr int peopleTimeoutSeconds = 20;
} // namespace

QCoro::Task<KelvraViewer> KelvraAPI::fetchViewer(QString token, CancelToken cancel) const
{
    // A reply passes fetchViewerReply without a viewer only when repeatsKnown is set, so the
    // dereference below relies on an empty known digest never counting as repeated.
    const ViewerReply reply = co_await fetchViewerReply(std::move(token), std::move(cancel), {});
    co_return *reply.viewer;
}

QCoro::Task<ViewerReply> KelvraAPI::fetchViewerReply(QString token, CancelToken cancel,
                                                     QByteArray known) const
{
    const Answer answer = co_await exchange(
        getRequest(QStringLiteral("app/me"), token, {}, viewerTimeoutSeconds), std::move(cancel));
    if (!answer.isSuccess()) {
        const QJsonObject object = QJsonDocument::fromJson(answer.body).object();
        throw answer.failure(jsonText(object.value(QLatin1String("message"))));
    }
    ViewerReply reply = ViewerReply::fromAnswer(answer.body, known);
    // A missing viewer is an error only if the answer is not a repeat; callers that pass a digest
    // must check repeatsKnown before they read viewer.
    if (!reply.repeatsKnown && !reply.viewer)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "请重新登录")));
    co_return reply;
}

QCoro::Task<std::pair<qint64, qint64>> KelvraAPI::fetchCollabStamp(QString token,
                                                                   CancelToken cancel) const
{
    const QJsonObject answer
        = co_await get(QStringLiteral("app/collab"), token, {}, collabTimeoutSeconds, cancel);
    // A value that cannot be read becomes 0: an answer with only "stamp" 12 gives (12, 0), the
    // same as a cursor that really is 0.
    co_return std::pair {jsonInt(answer.value(QLatin1String("stamp"))).value_or(0),
                         jsonInt(answer.value(QLatin1String("taskCursor"))).value_or(0)};
}

QCoro::Task<std::pair<QList<KelvraPerson>, QList<KelvraPerson>>>
KelvraAPI::fetchPeople(QString token, CancelToken cancel) const
{
    const QJsonObject answer
        = co_await get(QStringLiteral("app/people"), token, {}, peopleTimeoutSeconds, cancel);
    // Read beside the GUI thread; the answer is this call's own.
    co_return co_await OffThread::run([answer] {
        return std::pair {KelvraPerson::list(answer.value(QLatin1String("items"))),
                          KelvraPerson::list(answer.value(QLatin1String("left")))};
    });
}
