#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// Process-wide memory cache of remote avatar pictures, with a network manager of its own that
// carries no credentials.
class AvatarCache : public QObject
{
    Q_OBJECT
public:
    static constexpr int requestTimeoutMs = 8000;

    static AvatarCache &shared();

    QImage cached(const QUrl &url) const;
    void insert(const QUrl &url, const QImage &image);
    void clear();

    // Starts a GET of an https address; `done` gets the picture, or nothing on any failure
    // (refused address, transport error, time-out, status other than 200, too many bytes,
    // undecodable picture). Returns the reply so the caller can abort it; null when refused.
    QNetworkReply *load(const QUrl &url, QObject *context,
                        std::function<void(const QImage &)> done);

    // Requests sent so far (tests read it).
    int requestCount() const { return m_requestCount; }
    // Replaces the network manager (tests install a fake); the cache does not own it.
    void setNetworkAccessManager(QNetworkAccessManager *manager);

private:
    explicit AvatarCache(QObject *parent = nullptr);

    QNetworkAccessManager *m_ownNetwork;
    QPointer<QNetworkAccessManager> m_network;
    QCache<QString, QImage> m_store;
    int m_requestCount = 0;
};
