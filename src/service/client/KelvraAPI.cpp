/*
 * Turns a call on the API into one HTTP exchange, and its answer into JSON or an exception. A
 * request form fills a KelvraRequest, which send() or sendForTree() passes to exchange(); that
 * builds the URL and headers, suspends until the exchange ends and hands back an Answer, whose
 * status decides between reading the body and throwing. exchangeWaiting() runs the same course
 * without a coroutine, blocking its thread on a dispatcher, and takes the network state from a
 * flag that offlineWatch() keeps current from the GUI thread. Both ways end in endOf(), so
 * transport failures and cancellation are reported alike.
 */
#include "KelvraAPI.h"

#include "CancelState.h"
#include "HttpExchange.h"
#include "JsonReading.h"
#include "KelvraAPIError.h"
#include "OffThread.h"
#include "TaskCancelled.h"
#include "WaitingDispatcher.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkInformation>

#include <QCoro/QCoroSignal>

#include <algorithm>

#include <cmath>

namespace {

// Shared by all KelvraAPI values and read whenever an exchange is built, also on the threads of
// exchangeWaiting(). It is a plain double, so it has to be set before such threads run.
double g_timeoutScale = 1.0;

// Rounds to whole milliseconds and never gives 0: 20 s at scale 0.01 is 200 ms, while 20 s at
// 0.00001 would round to 0 and becomes 1.
int scaledMilliseconds(int seconds)
{
    return std::max(1, int(std::lround(seconds * 1000.0 * g_timeoutScale)));
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// What the system reports of the network, or null when it reports nothing; GUI thread.
const QNetworkInformation *networkInformation()
{
    // The backend is loaded once, on the first call; a failed load is remembered too, and later
    // calls keep answering null.
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    return loaded ? QNetworkInformation::instance() : nullptr;
}

// Only a definite Disconnected holds a request back; an unknown or merely local reachability lets
// it try. Loopback hosts are exempt because they can be reached without a network.
bool reportsOffline(const QUrl &url)
{
    if (isLoopbackHost(url.host()))
        return false;
    const QNetworkInformation *info = networkInformation();
    return info && info->reachability() == QNetworkInformation::Reachability::Disconnected;
}

// Names and values are encoded before they are joined, so separators inside them cannot split the
// query: the pair q and "a&b=c" becomes "q=a%26b%3Dc". A plus sign becomes %2B, which keeps a
// server from reading it as a space.
QString encodedQuery(const QList<QPair<QString, QString>> &items)
{
    QStringList parts;
    for (const auto &[name, value] : items)
        parts << QString::fromLatin1(QUrl::toPercentEncoding(name) + '='
                                     + QUrl::toPercentEncoding(value));
    return parts.join(QLatin1Char('&'));
}

// The request as HttpExchange sends it to `url`.
HttpExchange::Request wireRequest(const KelvraRequest &request, const QUrl &url)
{
    HttpExchange::Request httpRequest;
    httpRequest.method = request.method;
    httpRequest.url = url;
    if (request.token)
        httpRequest.headers.emplaceBack("Authorization", "Bearer " + request.token->toUtf8());
    if (request.jsonBody) {
        httpRequest.headers.emplaceBack("Content-Type", "application/json");
        httpRequest.body = *request.jsonBody;
    }
    return httpRequest;
}

} // namespace

// m_requestBase is computed from m_baseURL, which works because m_baseURL is declared first in the
// class and is therefore initialised first.
KelvraAPI::KelvraAPI(QUrl baseURL)
    : m_baseURL(std::move(baseURL))
    , m_requestBase(m_baseURL.toString(QUrl::FullyEncoded | QUrl::RemoveQuery
                                       | QUrl::RemoveFragment))
{
    // Any number of closing slashes becomes exactly one: a base ending in "/api//" ends in
    // "/api/". Request paths are appended to it as they are, so they start without a slash, like
    // "app/me".
    while (m_requestBase.endsWith(QLatin1Char('/')))
        m_requestBase.chop(1);
    m_requestBase += QLatin1Char('/');
}

void KelvraAPI::setTimeoutScale(double scale)
{
    g_timeoutScale = scale;
}

double KelvraAPI::timeoutScale()
{
    return g_timeoutScale;
}

// The query follows the key order of the QMap, so the same parameters always give the same URL.
KelvraRequest KelvraAPI::getRequest(const QString &path, const QString &token,
                                    const QMap<QString, QString> &query, int timeoutSeconds)
{
    KelvraRequest request;
    request.method = "GET";
    request.path = path;
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        request.query.append({it.key(), it.value()});
    request.token = token;
    request.timeoutSeconds = timeoutSeconds;
    return request;
}

KelvraRequest KelvraAPI::postRequest(const QString &path, const QJsonObject &body,
                                     const std::optional<QString> &token, int timeoutSeconds)
{
    KelvraRequest request;
    request.method = "POST";
    request.path = path;
    request.token = token;
    request.jsonBody = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.timeoutSeconds = timeoutSeconds;
    return request;
}

// Built as a POST first, so that body and token are filled in the same way, then only the method
// is replaced.
KelvraRequest KelvraAPI::patchRequest(const QString &path, const QJsonObject &body,
                                      const QString &token)
{
    KelvraRequest request = postRequest(path, body, token, patchTimeoutSeconds);
    request.method = "PATCH";
    return request;
}

KelvraRequest KelvraAPI::deleteRequest(const QString &path, const QString &token)
{
    KelvraRequest request;
    request.method = "DELETE";
    request.path = path;
    request.token = token;
    request.timeoutSeconds = deleteTimeoutSeconds;
    return request;
}

// The parameters are taken by value because a coroutine keeps its own copies in its frame;
// references could dangle once the caller has gone on while the request is under way.
QCoro::Task<QJsonObject> KelvraAPI::get(QString path, QString token, QMap<QString, QString> query,
                                        int timeoutSeconds, CancelToken cancel) const
{
    co_return co_await send(getRequest(path, token, query, timeoutSeconds), cancel);
}

QCoro::Task<JsonTree> KelvraAPI::getTree(QString path, QString token, QMap<QString, QString> query,
                                         int timeoutSeconds, CancelToken cancel) const
{
    co_return co_await sendForTree(getRequest(path, token, query, timeoutSeconds), cancel);
}

KelvraRequest KelvraAPI::readingAnswer(KelvraRequest request)
{
    request.readsAnswer = true;
    return request;
}

QCoro::Task<QJsonObject> KelvraAPI::postJSON(QString path, QJsonObject body,
                                             std::optional<QString> token, int timeoutSeconds,
                                             CancelToken cancel) const
{
    co_return co_await send(postRequest(path, body, token, timeoutSeconds), cancel);
}

QCoro::Task<QJsonObject> KelvraAPI::patchJSON(QString path, QJsonObject body, QString token,
                                              CancelToken cancel) const
{
    co_return co_await send(patchRequest(path, body, token), cancel);
}

QCoro::Task<QJsonObject> KelvraAPI::deleteJSON(QString path, QString token,
                                               CancelToken cancel) const
{
    co_return co_await send(deleteRequest(path, token), cancel);
}

// Percent-encoding leaves dots alone, so "." and ".." would act as directory steps and lead to
// another path; an empty id would address the collection instead of a record. A slash within an id
// is encoded, "a/b" becoming "a%2Fb", and stays inside its segment.
QString KelvraAPI::pathSegment(const QString &id)
{
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "记录编号无效，请刷新后重试")));
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// The path is expected to be encoded already, by pathSegment() for ids. Strict parsing comes
// first, and only a target it rejects is parsed again in the tolerant mode, which repairs stray
// characters. A non-empty request.query replaces any query written in the path.
QUrl KelvraAPI::requestURL(const KelvraRequest &request) const
{
    const QByteArray target = (m_requestBase + request.path).toUtf8();
    QUrl url = QUrl::fromEncoded(target, QUrl::StrictMode);
    if (!url.isValid())
        url = QUrl::fromEncoded(target);
    if (!request.query.isEmpty())
        url.setQuery(encodedQuery(request.query), QUrl::StrictMode);
    return url;
}

// Call it on the GUI thread, where the network information is read. The lambda holds its own share
// of the flag, so the flag stays valid whichever of `context` and the reading thread ends first.
// For a loopback host, or when the system reports nothing, no connection is made and the flag
// stays false.
std::shared_ptr<std::atomic<bool>> KelvraAPI::offlineWatch(const KelvraRequest &request,
                                                           QObject &context) const
{
    const QUrl url = requestURL(request);
    const QNetworkInformation *info = isLoopbackHost(url.host()) ? nullptr : networkInformation();
    auto offline = std::make_shared<std::atomic<bool>>(
        info && info->reachability() == QNetworkInformation::Reachability::Disconnected);
    if (info) {
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, &context,
                         [offline](QNetworkInformation::Reachability reachability) {
                             offline->store(
                                 reachability == QNetworkInformation::Reachability::Disconnected,
                                 std::memory_order_release);
                         });
    }
    return offline;
}

// A cancelled token takes precedence over the recorded failure, so a time-out that coincides with
// a cancellation is reported as Cancelled. An exchange that ended without a failure still gives
// its answer, even if the token was cancelled meanwhile.
KelvraAPI::Answer KelvraAPI::endOf(HttpExchange &exchange, const QUrl &url, bool isWrite,
                                   const CancelToken &cancel)
{
    if (const std::optional<TransportFailure> failure = exchange.failure()) {
        throw KelvraAPIError::fromTransport(
            cancel.isCancelled() ? TransportFailure::Cancelled : *failure, isWrite);
    }
    return Answer {exchange.status(), exchange.takeBody(), url.path(QUrl::FullyEncoded)};
}

QCoro::Task<KelvraAPI::Answer> KelvraAPI::exchange(KelvraRequest request, CancelToken cancel) const
{
    cancel.throwIfCancelled();
    const QUrl url = requestURL(request);
    const bool isWrite = request.isWrite();
    if (reportsOffline(url))
        throw KelvraAPIError::fromTransport(TransportFailure::NotConnected, isWrite);

    HttpExchange exchange(wireRequest(request, url), scaledMilliseconds(request.timeoutSeconds),
                          scaledMilliseconds(exchangeLimitSeconds), answerLimitBytes);

    // Connections live only as long as this frame.
    QObject frameGuard;
    // The lambda refers to the local `exchange`. frameGuard is declared after it and so destroyed
    // before it, which cuts the connection while the exchange still exists; swapping the two
    // declarations would break this.
    if (CancelState *state = cancel.notifier()) {
        QObject::connect(state, &CancelState::cancelRequested, &frameGuard,
                         [&exchange] { exchange.cancel(); });
    }
    exchange.start();
    // An exchange that has already ended in start() will not emit finished() again, and awaiting
    // the signal then would suspend this coroutine for good.
    if (!exchange.isFinished())
        co_await qCoro(&exchange, &HttpExchange::finished);
    co_return endOf(exchange, url, isWrite, cancel);
}

KelvraAPI::Answer KelvraAPI::exchangeWaiting(KelvraRequest request, const CancelToken &cancel,
                                             const std::atomic<bool> &offline,
                                             WaitingDispatcher &dispatcher) const
{
    cancel.throwIfCancelled();
    const QUrl url = requestURL(request);
    const bool isWrite = request.isWrite();
    // The acquire pairs with the release store made in offlineWatch(). The flag is asked once,
    // before the start; going offline later shows only through the exchange itself.
    if (offline.load(std::memory_order_acquire))
        throw KelvraAPIError::fromTransport(TransportFailure::NotConnected, isWrite);
    HttpExchange exchange(wireRequest(request, url), scaledMilliseconds(request.timeoutSeconds),
                          scaledMilliseconds(exchangeLimitSeconds), answerLimitBytes);
    exchange.start();
    // Each pass blocks until the dispatcher has an event, so a cancellation or the closing is
    // noticed only after something wakes it. The loop is left straight after cancel() without
    // another wait, so endOf() relies on the failure being recorded by then.
    while (!exchange.isFinished()) {
        if (cancel.isCancelled() || OffThread::isClosing()) {
            exchange.cancel();
            break;
        }
        dispatcher.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return endOf(exchange, url, isWrite, cancel);
}

QCoro::Task<QJsonObject> KelvraAPI::send(KelvraRequest request, CancelToken cancel) const
{
    // Read before the request is moved into exchange(), after which it may no longer be used.
    const bool isRead = request.isRead();
    const Answer answer = co_await exchange(std::move(request), std::move(cancel));
    if (!answer.isSuccess()) {
        // An error body that is no JSON object parses to an empty one; the message is then absent
        // and failure() falls back to the default text.
        const QJsonObject object = QJsonDocument::fromJson(answer.body).object();
        throw answer.failure(jsonText(object.value(QLatin1String("message"))));
    }
    co_return answer.object(isRead);
}

QCoro::Task<JsonTree> KelvraAPI::sendForTree(KelvraRequest request, CancelToken cancel) const
{
    const bool isRead = request.isRead();
    const Answer answer = co_await exchange(std::move(request), std::move(cancel));
    if (!answer.isSuccess()) {
        const JsonTree tree = JsonTree::fromJson(answer.body);
        throw answer.failure(jsonText(tree.root().value(QLatin1String("message"))));
    }
    co_return answer.tree(isRead);
}

// An empty body counts as blank as well, since all_of holds for an empty range.
bool KelvraAPI::Answer::isBlank() const
{
    return std::all_of(body.cbegin(), body.cend(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// For a write, a body of "\n" gives an empty object; for a read the same body throws, as does a
// JSON array or broken JSON for either.
QJsonObject KelvraAPI::Answer::object(bool isRead) const
{
    if (!isRead && isBlank())
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        throw KelvraAPIError::unreadable(isRead);
    return document.object();
}

JsonTree KelvraAPI::Answer::tree(bool isRead) const
{
    if (!isRead && isBlank())
        return JsonTree();
    std::optional<JsonTree> tree = JsonTree::readObject(body);
    if (!tree)
        throw KelvraAPIError::unreadable(isRead);
    return std::move(*tree);
}

// Only a missing message is replaced by the default one; the status and the encoded path, without
// host or query, go along with it.
KelvraAPIError KelvraAPI::Answer::failure(const std::optional<QString> &message) const
{
    return KelvraAPIError::fromStatus(status, message.value_or(KelvraAPIError::defaultMessage()),
                                      path);
}

// Failures of the "app/me" request pass through unchanged, so the error thrown at the end means
// that an answer came but did not list the capability.
QCoro::Task<void> KelvraAPI::requireCapability(QString token, CancelToken cancel) const
{
    const QJsonObject me
        = co_await get(QStringLiteral("app/me"), token, {}, defaultIdleTimeoutSeconds, cancel);
    const QJsonValue value = me.value(QLatin1String("capabilities"));
    if (value.isArray()) {
        const QJsonArray list = value.toArray();
        // One entry of another type voids the whole list: ["trash-v1", 3] is refused. An empty
        // list passes this test but fails the contains() after it.
        const bool allStrings = std::all_of(list.begin(), list.end(),
                                            [](const QJsonValue &v) { return v.isString(); });
        if (allStrings && list.contains(QJsonValue(QStringLiteral("trash-v1"))))
            co_return;
    }
    throw KelvraAPIError::unavailable(
        QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "服务器尚未启用删除恢复，请更新服务后再试")));
}
