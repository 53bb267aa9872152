/*
 * Keeps decoded pictures in a cost-limited store keyed by the fully encoded address, and fills it
 * through an installed fetch function. An answer is checked for its final address and size,
 * decoded, stored and only then handed to the caller. load() doesn't look in the store, so callers
 * ask cached() first.
 */
#include "AvatarCache.h"

#include "AvatarAddress.h"

#include <QPointer>
#include <QUrl>

AvatarCache &AvatarCache::shared()
{
    static AvatarCache *instance = new AvatarCache;
    return *instance;
}

AvatarCache::AvatarCache(QObject *parent)
    : QObject(parent)
    , m_store(64 * 1024) // kilobytes
{ }

QImage AvatarCache::cached(const QUrl &url) const
{
    const QImage *hit = m_store.object(url.toString(QUrl::FullyEncoded));
    return hit ? *hit : QImage();
}

void AvatarCache::insert(const QUrl &url, const QImage &image)
{
    if (image.isNull())
        return;
    // The + 1 keeps small pictures from costing nothing: 6400 bytes count as 6 + 1 = 7.
    const qsizetype kilobytes = image.sizeInBytes() / 1024 + 1;
    m_store.insert(url.toString(QUrl::FullyEncoded), new QImage(image), kilobytes);
}

void AvatarCache::clear()
{
    m_store.clear();
}

void AvatarCache::setFetch(Fetch fetch)
{
    m_fetch = std::move(fetch);
}

QObject *AvatarCache::load(const QUrl &url, QObject *context,
                           std::function<void(const QImage &)> done)
{
    if (!AvatarAddress::isFetchable(url) || !m_fetch)
        return nullptr;
    // The answer may come after the cache or the context is gone.
    QPointer<AvatarCache> self(this);
    QPointer<QObject> guard(context);
    QObject *fetch
        = m_fetch(url, AvatarAddress::maxImageBytes,
                  [self, url, guard, done](const QUrl &finalUrl, const QByteArray &body) {
                      if (!self || !AvatarAddress::isFetchable(finalUrl)
                          || body.size() > AvatarAddress::maxImageBytes)
                          return;
                      const QImage image = AvatarAddress::decodeImage(body);
                      if (image.isNull())
                          return;
                      // Stored under the requested address, so the same request hits even after a
                      // redirect.
                      self->insert(url, image);
                      if (guard && done)
                          done(image);
                  });
    if (fetch)
        ++m_requestCount;
    return fetch;
}
