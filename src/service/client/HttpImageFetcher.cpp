/*
 * Fetches one picture per call and hands over its bytes only when the whole answer passes. The
 * timers and the size check do no more than abort the reply; abort ends in the finished signal, so
 * success and failure meet in one handler, which also schedules the reply's deletion.
 */
#include "HttpImageFetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

HttpImageFetcher::HttpImageFetcher(QObject *parent)
    : QObject(parent)
    , m_ownNetwork(new QNetworkAccessManager(this))
    , m_network(m_ownNetwork)
{
    m_ownNetwork->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

void HttpImageFetcher::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    // Null brings back the fetcher's own manager. If a replacement is destroyed, m_network turns
    // null and fetch returns null.
    m_network = manager ? manager : m_ownNetwork;
}

QNetworkReply *HttpImageFetcher::fetch(const QUrl &url, qint64 maxBytes,
                                       std::function<void(const QUrl &, const QByteArray &)> done)
{
    if (!m_network)
        return nullptr;
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "Mozilla/5.0");
    request.setTransferTimeout(requestTimeoutMs);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    QNetworkReply *reply = m_network->get(request);

    // The whole exchange, not only idle time, is limited.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(requestTimeoutMs);

    auto tooLarge = [reply, maxBytes](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown, so then only the received bytes count; a
        // declared length over the cap stops the download early.
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    };
    connect(reply, &QNetworkReply::downloadProgress, reply, tooLarge);

    connect(reply, &QNetworkReply::finished, this, [reply, maxBytes, done] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return;
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return;
        // One byte over the cap is enough to tell: with maxBytes 1000, reading 1001 bytes means
        // too large.
        const QByteArray body = reply->read(maxBytes + 1);
        if (body.size() > maxBytes)
            return;
        if (done)
            done(reply->url(), body);
    });
    return reply;
}
