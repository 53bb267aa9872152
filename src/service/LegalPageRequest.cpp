/*
 * Loads a legal page as a coroutine: it sends the request, lets the size cap or a cancel abort it,
 * waits for the end and passes the answer on to be checked. Both aborts end the same wait, so
 * failures are sorted out in one place after it.
 */
#include "LegalPageRequest.h"

#include "CancelState.h"
#include "WebPageSession.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QCoro/QCoroNetworkReply>

#include <memory>

QCoro::Task<LegalPage> LegalPageRequest::fetch(QUrl url, CancelToken cancel)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    request.setTransferTimeout(timeoutMilliseconds);
    QNetworkReply *reply = WebPageSession::shared()->get(request);
    // Frees the reply on every way out, exceptions included, through the event loop rather than at
    // once.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(
        reply, [](QNetworkReply *r) { r->deleteLater(); });

    // The context object of both connections. It is destroyed with the coroutine's frame and
    // before `owned`, which disconnects the lambdas that use the frame's locals.
    QObject frameGuard;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, &frameGuard, [&](qint64 received) {
        if (received > LegalPage::maximumBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    if (CancelState *state = cancel.notifier())
        QObject::connect(state, &CancelState::cancelRequested, &frameGuard,
                         [reply] { reply->abort(); });

    // A reply that has already finished would not signal again, so it is not waited for. The -1
    // sets no limit on the wait itself; the request's transfer timeout ends a stalled load.
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    if (cancel.isCancelled() || tooLarge || reply->error() != QNetworkReply::NoError)
        throw PolicyReadError();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Stays empty when the reply has no HTTP status, where toInt() alone would give 0.
    std::optional<int> statusCode;
    if (status.isValid())
        statusCode = status.toInt();
    co_return LegalPage::readAnswer(statusCode, reply->readAll(), reply->url(), url);
}
