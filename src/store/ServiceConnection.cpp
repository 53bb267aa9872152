/*
 * Passes on the configured service address and wraps an image fetcher in a plain function, so
 * callers need not know the fetcher's class.
 */
#include "ServiceConnection.h"

#include "HttpImageFetcher.h"
#include "ServiceBaseURL.h"

#include <QNetworkReply>
#include <QPointer>

std::optional<QUrl> ServiceConnection::baseURLFromApplication()
{
    return ServiceBaseURL::fromApplication();
}

ServiceConnection::ImageFetch ServiceConnection::imageFetch(QObject *owner)
{
    // The guarded pointer turns null when the owner deletes the fetcher, so a function kept longer
    // answers null.
    const QPointer<HttpImageFetcher> fetcher = new HttpImageFetcher(owner);
    return [fetcher](const QUrl &url, qint64 maxBytes, ImageFetchDone done) -> QObject * {
        return fetcher ? fetcher->fetch(url, maxBytes, std::move(done)) : nullptr;
    };
}
