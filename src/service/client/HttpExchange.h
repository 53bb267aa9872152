#pragma once

#include "TransportFailure.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class HttpResponseParser;

// One request of the business API and its answer over HTTP/1.1, on an idle kept-alive
// connection when there is one, else on a new one. Whatever happens, the request is written
// once: a connection that closes before the answer is complete ends the exchange in a failure.
// Redirects are followed within the origin only; TLS errors are never ignored.
class HttpExchange : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers; // Host and Content-Length are added
        std::optional<QByteArray> body;
    };

    // The most redirects one exchange follows.
    static constexpr int redirectLimit = 50;

    // idleMilliseconds: the longest wait without any progress; limitMilliseconds: the whole
    // exchange; bodyLimitBytes: the largest answer body read.
    HttpExchange(Request request, int idleMilliseconds, int limitMilliseconds,
                 qint64 bodyLimitBytes);
    ~HttpExchange() override;

    void start();
    // Ends the exchange with the cancelled failure.
    void cancel();

    // finished() is emitted from the event loop once this holds.
    bool isFinished() const { return m_finished; }
    std::optional<TransportFailure> failure() const { return m_failure; }
    int status() const { return m_status; }
    QByteArray takeBody() { return std::move(m_body); }

signals:
    void finished();

private:
    void sendTo(const QUrl &url);
    void attach(QAbstractSocket *socket);
    void writeRequest();
    void onReadyRead();
    void onClosed();
    void onSocketError(QAbstractSocket::SocketError error);
    void onAnswerComplete();
    // Hands the connection to the pool for keepMilliseconds, or closes it when that is 0.
    void releaseSocket(int keepMilliseconds);
    void finish(std::optional<TransportFailure> failure);
    void progress();

    Request m_request;
    QUrl m_url; // where the current request goes
    QString m_origin;
    qint64 m_bodyLimit;
    QTimer m_idle;
    QTimer m_limit;
    QAbstractSocket *m_socket = nullptr;
    std::unique_ptr<HttpResponseParser> m_parser;
    bool m_tcpConnected = false;
    bool m_requestWritten = false;
    bool m_finished = false;
    int m_redirects = 0;
    std::optional<TransportFailure> m_failure;
    int m_status = 0;
    QByteArray m_body;
};
