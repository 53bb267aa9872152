/*
 * Loads a legal page from the web and builds the addresses for it. `baseURL` and `pageURL` produce
 * the address, `fetch` runs the exchange under a time and size limit, and `readAnswer` checks the
 * result before parsing. Failures in the exchange and in those checks end in the same
 * `PolicyReadError`, so the caller cannot tell a cancel from a bad page.
 */
#include "LegalPageRequest.h"

#include "CancelState.h"
#include "ServiceBaseURL.h"
#include "WebPageSession.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>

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
    // `deleteLater` is used because a reply must not be deleted directly while one of its signals
    // is being handled.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(
        reply, [](QNetworkReply *r) { r->deleteLater(); });

    // Context object for the connections below, whose lambdas refer to locals. Declared after
    // `owned`, it is destroyed first, which cuts the connections before the reply is released.
    QObject frameGuard;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, &frameGuard, [&](qint64 received) {
        // Exactly 1048576 bytes pass; one more aborts the load instead of reading it to the end.
        if (received > maximumBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    if (CancelState *state = cancel.notifier())
        QObject::connect(state, &CancelState::cancelRequested, &frameGuard,
                         [reply] { reply->abort(); });

    // The wait has no limit of its own; the transfer timeout or an abort finishes the reply and so
    // ends it.
    if (!reply->isFinished())
        co_await qCoro(reply).waitForFinished(std::chrono::milliseconds(-1));
    if (cancel.isCancelled() || tooLarge || reply->error() != QNetworkReply::NoError)
        throw PolicyReadError();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    std::optional<int> statusCode;
    if (status.isValid())
        statusCode = status.toInt();
    co_return readAnswer(statusCode, reply->readAll(), reply->url(), url);
}

LegalPage LegalPageRequest::readAnswer(std::optional<int> status, const QByteArray &body,
                                       const QUrl &finalURL, const QUrl &requestedURL)
{
    // A missing status also fails, since an empty optional is unequal to 200.
    if (status != 200)
        throw PolicyReadError();
    if (body.size() > maximumBytes)
        throw PolicyReadError();
    // The page must stay on the requested host and scheme (https; plain http only for a
    // loopback address during development).
    if (!finalURL.isValid() || finalURL.scheme() != requestedURL.scheme()
        || !ServiceBaseURL::isAcceptable(finalURL) || finalURL.host() != requestedURL.host())
        throw PolicyReadError();
    // `Stateless` makes a character cut off at the end of the body an error instead of waiting for
    // more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on conversion to `QString`; with `auto` here, `hasError()` would be asked
    // too early.
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        throw PolicyReadError();
    return LegalPage::parseLegalPage(text);
}

QUrl LegalPageRequest::baseURL()
{
    const QString override = qEnvironmentVariable("KELVRA_LEGAL_PAGE_URL").trimmed();
    if (!override.isEmpty()) {
        const QUrl url(override, QUrl::StrictMode);
        if (ServiceBaseURL::isAcceptable(url))
            return url;
    }
    return QUrl(QStringLiteral(KELVRA_LEGAL_PAGE_URL));
}

QUrl LegalPageRequest::pageURL(const QUrl &base, const QString &policyRawValue)
{
    QUrl url = base;
    QString path = url.path();
    // Trailing slashes go first so the join has one: "/app//" with "terms" gives
    // "/app/legal/terms".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/legal/") + policyRawValue);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}
