#include "AvatarCache.h"

#include "AvatarAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

AvatarCache &AvatarCache::shared()
{
    static AvatarCache *instance = new AvatarCache;
    return *instance;
}

AvatarCache::AvatarCache(QObject *parent)
    : QObject(parent)
    , m_ownNetwork(new QNetworkAccessManager(this))
    , m_network(m_ownNetwork)
    , m_store(64 * 1024) // kilobytes
{
    m_ownNetwork->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QImage AvatarCache::cached(const QUrl &url) const
{
    const QImage *hit = m_store.object(url.toString(QUrl::FullyEncoded));
    return hit ? *hit : QImage();
}

void AvatarCache::insert(const QUrl &url, const QImage &image)
{
    if (image.isNull())
        return;
    const qsizetype kilobytes = image.sizeInBytes() / 1024 + 1;
    m_store.insert(url.toString(QUrl::FullyEncoded), new QImage(image), kilobytes);
}

void AvatarCache::clear()
{
    m_store.clear();
}

void AvatarCache::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_network = manager ? manager : m_ownNetwork;
}

QNetworkReply *AvatarCache::load(const QUrl &url, QObject *context,
                                 std::function<void(const QImage &)> done)
{
    if (!AvatarAddress::isFetchable(url) || !m_network)
        return nullptr;
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "Mozilla/5.0");
    request.setTransferTimeout(requestTimeoutMs);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    QNetworkReply *reply = m_network->get(request);
    ++m_requestCount;

    // The whole exchange, not only idle time, is limited.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(requestTimeoutMs);

    auto tooLarge = [reply](qint64 received, qint64 total) {
        if (received > AvatarAddress::maxImageBytes || total > AvatarAddress::maxImageBytes)
            reply->abort();
    };
    connect(reply, &QNetworkReply::downloadProgress, reply, tooLarge);

    QPointer<QObject> guard(context);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, guard, done] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            return;
        const QUrl finalUrl = reply->url();
        if (!AvatarAddress::isFetchable(finalUrl))
            return;
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return;
        const QByteArray body = reply->read(AvatarAddress::maxImageBytes + 1);
        if (body.size() > AvatarAddress::maxImageBytes)
            return;
        const QImage image = AvatarAddress::decodeImage(body);
        if (image.isNull())
            return;
        insert(url, image);
        if (guard && done)
            done(image);
    });
    return reply;
}
