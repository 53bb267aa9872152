/*
 * Makes HTTP requests that carry no cookies, cache or stored credentials and hands their bodies to
 * a sink piece by piece. fetch and stream both build a request and go through exchange; fetch adds
 * a sink that collects into memory up to a limit, while stream passes on the caller's. A sink that
 * returns false aborts the transfer. The manager is shared with each running exchange, so a
 * coroutine can finish after this object is destroyed.
 */
#include "UpdateNetwork.h"

#include "CancelState.h"
#include "CancelToken.h"

#include <QAuthenticator>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

#include <QCoro/QCoroSignal>

#include <memory>

namespace {

// Accepts nothing and offers nothing: no cookie reaches or leaves the update host.
class KeepNothingCookieJar final : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

} // namespace

// The manager is deleted through the event loop because its last owner may be an exchange frame
// that ends while one of the manager's replies is still emitting a signal.
UpdateNetwork::UpdateNetwork(QList<QSslCertificate> trustedCertificates, QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager,
                [](QNetworkAccessManager *manager) { manager->deleteLater(); })
    , m_trusted(std::move(trustedCertificates))
{
    // The manager takes ownership of the jar.
    m_manager->setCookieJar(new KeepNothingCookieJar(m_manager.get()));
    // A redirect comes back as an ordinary answer with its 3xx status, and the caller decides what
    // to do with it.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_manager->setStrictTransportSecurityEnabled(false);
    m_manager->setCache(nullptr);
    // Credentials are never asked for or given.
    connect(m_manager.get(), &QNetworkAccessManager::authenticationRequired, m_manager.get(),
            [](QNetworkReply *reply, auto *) { reply->abort(); });
}

// Replies are children of the manager. Aborting them makes them finish, which wakes the exchanges
// waiting on them; each still holds the manager through its own pointer.
UpdateNetwork::~UpdateNetwork()
{
    const QList<QNetworkReply *> replies = m_manager->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        reply->abort();
}

QNetworkRequest UpdateNetwork::request(const QUrl &url, int timeoutMs) const
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Counts time without any transfer and starts again with each progress, so it is no limit on
    // the total time.
    request.setTransferTimeout(timeoutMs);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The given certificates are added to the system's, not used in their place.
    if (!m_trusted.isEmpty())
        tls.setCaCertificates(tls.caCertificates() + m_trusted);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
    return request;
}

QCoro::Task<UpdateNetwork::Answer> UpdateNetwork::fetch(QUrl url, int timeoutMs, qsizetype limit,
                                                        CancelToken cancel)
{
    QNetworkRequest feed = request(url, timeoutMs);
    feed.setRawHeader("Accept", "application/json");
    // Body and flag are shared with the sink, which is moved into exchange, and are read here
    // after it ends.
    auto body = std::make_shared<QByteArray>();
    auto overLimit = std::make_shared<bool>(false);
    Answer answer = co_await exchange(
        std::move(feed),
        [body, overLimit, limit](const QByteArray &piece) {
            // Keeps at most one byte beyond the limit, enough to tell "exactly full" from "too
            // long": with a limit of 10 and 8 bytes held, a piece of 5 adds 3, and 11 > 10 stops
            // the transfer.
            body->append(piece.left(limit + 1 - body->size()));
            if (body->size() > limit) {
                *overLimit = true;
                return false;
            }
            return true;
        },
        std::move(cancel));
    answer.body = *body;
    answer.overLimit = *overLimit;
    co_return answer;
}

QCoro::Task<UpdateNetwork::Answer> UpdateNetwork::stream(QUrl url, int idleTimeoutMs, Sink sink,
                                                         CancelToken cancel)
{
    // Whatever the sink captures by reference must live until this task has finished.
    co_return co_await exchange(request(url, idleTimeoutMs), std::move(sink), std::move(cancel));
}

QCoro::Task<UpdateNetwork::Answer> UpdateNetwork::exchange(QNetworkRequest request, Sink sink,
                                                           CancelToken cancel)
{
    Answer answer;
    // Already cancelled: no request is sent, and the answer looks like a failed transfer, so
    // callers test their token first.
    if (cancel.isCancelled()) {
        answer.transportFailed = true;
        co_return answer;
    }
    // The frame keeps the manager: it may outlive this object by a turn of the event loop, and
    // touches no member after its wait.
    const std::shared_ptr<QNetworkAccessManager> manager = m_manager;
    // deleteLater, because this frame is resumed from the reply's own finished signal and may end
    // inside it. Declared after the manager, the reply is let go before it.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(
        manager->get(request), [](QNetworkReply *finished) { finished->deleteLater(); });
    // The body is never buffered beyond what the sink takes.
    reply->setReadBufferSize(64 * 1024);
    bool sinkRefused = false;
    auto drain = [&] {
        while (!sinkRefused && reply->bytesAvailable() > 0) {
            const QByteArray piece = reply->read(64 * 1024);
            if (!sink(piece)) {
                // Set before the abort, which can emit signals at once; a drain entered from there
                // then passes nothing more on.
                sinkRefused = true;
                reply->abort();
            }
        }
    };
    // Ties the connections to this frame. Being declared last, it is destroyed first, so no signal
    // can reach a lambda whose captured locals are gone.
    QObject frame;
    connect(reply.get(), &QNetworkReply::readyRead, &frame, drain);
    if (CancelState *state = cancel.notifier()) {
        connect(state, &CancelState::cancelRequested, &frame, [&reply] { reply->abort(); });
    }
    // A reply that has already finished does not emit the signal again, and waiting for it would
    // never end.
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    // Takes what was still buffered when the reply finished.
    drain();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // 0 stands for no HTTP response at all.
    answer.status = status.isValid() ? status.toInt() : 0;
    answer.finalUrl = reply->url();
    // An HTTP error is not a transport failure: a 404 sets reply->error() but has a status, so the
    // caller sees 404. A refused connection has status 0 and counts as failed, while a stop by the
    // sink does not.
    answer.transportFailed = cancel.isCancelled()
        || (!sinkRefused && reply->error() != QNetworkReply::NoError && answer.status == 0);
    co_return answer;
}
