#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslCertificate>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class CancelToken;
class QNetworkReply;
class QNetworkRequest;

// The updater's own network manager: no cache, a cookie jar that keeps nothing, no credentials,
// redirects never followed, TLS errors never ignored. One call is one exchange.
class UpdateNetwork : public QObject
{
    Q_OBJECT

public:
    struct Answer
    {
        bool transportFailed = false; // no HTTP answer: no connection, time-out, TLS, cancel
        int status = 0;
        QUrl finalUrl;
        QByteArray body; // at most `limit` bytes
        bool overLimit = false; // more than `limit` bytes arrived; the exchange was aborted
    };

    explicit UpdateNetwork(QList<QSslCertificate> trustedCertificates, QObject *parent = nullptr);
    // Aborts what is in flight; each exchange then ends on the event loop's next turn.
    ~UpdateNetwork() override;

    // GET `url` as JSON, reading at most `limit` bytes of the body.
    QCoro::Task<Answer> fetch(QUrl url, int timeoutMs, qsizetype limit, CancelToken cancel);

    // GET `url`, handing each piece of the body to `sink` as it arrives; a sink that answers false
    // aborts the exchange. The answer's body stays empty.
    using Sink = std::function<bool(const QByteArray &piece)>;
    QCoro::Task<Answer> stream(QUrl url, int idleTimeoutMs, Sink sink, CancelToken cancel);

private:
    QNetworkRequest request(const QUrl &url, int timeoutMs) const;
    QCoro::Task<Answer> exchange(QNetworkRequest request, Sink sink, CancelToken cancel);

    // Shared with the exchanges in flight, so that one ends normally even after this is gone.
    std::shared_ptr<QNetworkAccessManager> m_manager;
    QList<QSslCertificate> m_trusted;
};
