#pragma once

#include <QCache>
#include <QImage>
#include <QObject>

#include <functional>

class QUrl;

// Process-wide memory cache of remote avatar pictures. The kit never touches the network: the
// program installs the fetch (the service library's image fetcher, which carries no
// credentials), and a kit without one shows badges.
class AvatarCache : public QObject
{
    Q_OBJECT
public:
    // Gets the final address and the body of a 200 answer of at most `maxBytes`; not called on
    // any failure.
    using FetchDone = std::function<void(const QUrl &finalUrl, const QByteArray &body)>;
    // Starts a GET of `url`; answers the fetch in flight, whose deletion cancels it, or null.
    using Fetch = std::function<QObject *(const QUrl &url, qint64 maxBytes, FetchDone done)>;

    static AvatarCache &shared();

    QImage cached(const QUrl &url) const;
    void insert(const QUrl &url, const QImage &image);
    void clear();

    // Starts fetching an https address; `done` gets the picture, or nothing on any failure
    // (refused address, no fetch installed, failed fetch, a redirect away from https, too many
    // bytes, undecodable picture). Answers the fetch so the caller can delete it to cancel;
    // null when refused.
    QObject *load(const QUrl &url, QObject *context, std::function<void(const QImage &)> done);

    // Requests sent so far (tests read it).
    int requestCount() const { return m_requestCount; }
    // Installs the fetch; an empty one leaves remote pictures unfetched.
    void setFetch(Fetch fetch);

private:
    explicit AvatarCache(QObject *parent = nullptr);

    Fetch m_fetch;
    QCache<QString, QImage> m_store;
    int m_requestCount = 0;
};
