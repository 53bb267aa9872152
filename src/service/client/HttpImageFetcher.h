#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// Fetches pictures for the interface: a network manager of its own that carries no token,
// cookies or credentials, a limit on the whole exchange and a cap on bytes.
class HttpImageFetcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int requestTimeoutMs = 8000;

    explicit HttpImageFetcher(QObject *parent = nullptr);

    // Starts a GET; `done` gets the final address and the body of a 200 answer of at most
    // `maxBytes`, and is not called on any failure. Deleting the reply cancels the fetch.
    QNetworkReply *fetch(const QUrl &url, qint64 maxBytes,
                         std::function<void(const QUrl &, const QByteArray &)> done);

    // Replaces the network manager (tests install a fake); the fetcher does not own it.
    void setNetworkAccessManager(QNetworkAccessManager *manager);

private:
    QNetworkAccessManager *m_ownNetwork;
    QPointer<QNetworkAccessManager> m_network;
};
