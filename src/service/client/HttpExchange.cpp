#include "HttpExchange.h"

#include "HttpConnectionPool.h"
#include "HttpResponseParser.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <array>

namespace {

// The most bytes read at once while an answer's head is read: a head is a few hundred bytes.
constexpr qsizetype headPieceBytes = 4096;

int defaultPort(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

QString originOf(const QUrl &url)
{
    return url.scheme().toLower() + QLatin1String("://") + url.host().toLower() + QLatin1Char(':')
        + QString::number(defaultPort(url));
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QByteArray hostHeader(const QUrl &url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toUtf8();
    if (QHostAddress(url.host()).protocol() == QAbstractSocket::IPv6Protocol)
        host = '[' + host + ']';
    if (url.port() >= 0 && url.port() != defaultPort(url.adjusted(QUrl::RemovePort)))
        host += ':' + QByteArray::number(url.port());
    return host;
}

} // namespace

HttpExchange::HttpExchange(Request request, int idleMilliseconds, int limitMilliseconds,
                           qint64 bodyLimitBytes)
    : m_request(std::move(request))
    , m_bodyLimit(bodyLimitBytes)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleMilliseconds);
    connect(&m_idle, &QTimer::timeout, this, [this] { finish(TransportFailure::TimedOut); });
    m_limit.setSingleShot(true);
    m_limit.setInterval(limitMilliseconds);
    connect(&m_limit, &QTimer::timeout, this, [this] { finish(TransportFailure::TimedOut); });
}

HttpExchange::~HttpExchange()
{
    releaseSocket(0);
}

void HttpExchange::start()
{
    m_limit.start();
    sendTo(m_request.url);
}

void HttpExchange::cancel()
{
    finish(TransportFailure::Cancelled);
}

void HttpExchange::sendTo(const QUrl &url)
{
    m_url = url;
    m_origin = originOf(url);
    m_parser = std::make_unique<HttpResponseParser>(m_bodyLimit);
    m_tcpConnected = false;
    m_requestWritten = false;
    const bool encrypted = url.scheme() == QLatin1String("https");
    if (!encrypted && url.scheme() != QLatin1String("http")) {
        finish(TransportFailure::Other);
        return;
    }
    if (url.host().isEmpty()) {
        finish(TransportFailure::CannotConnect);
        return;
    }
    progress();
    if (QAbstractSocket *idle = HttpConnectionPool::instance()->take(m_origin)) {
        attach(idle);
        m_tcpConnected = true;
        writeRequest();
        return;
    }
    if (encrypted) {
        auto *socket = new QSslSocket;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket->setSslConfiguration(configuration);
        attach(socket);
        // TLS errors are not ignored: the handshake fails and so does the exchange.
        connect(socket, &QSslSocket::encrypted, this, [this] { writeRequest(); });
        socket->connectToHostEncrypted(url.host(), quint16(defaultPort(url)));
    } else {
        auto *socket = new QTcpSocket;
        attach(socket);
        connect(socket, &QTcpSocket::connected, this, [this] { writeRequest(); });
        socket->connectToHost(url.host(), quint16(defaultPort(url)));
    }
}

void HttpExchange::attach(QAbstractSocket *socket)
{
    m_socket = socket;
    connect(socket, &QAbstractSocket::connected, this, [this] {
        m_tcpConnected = true;
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        progress();
    });
    connect(socket, &QAbstractSocket::bytesWritten, this, [this] { progress(); });
    connect(socket, &QAbstractSocket::readyRead, this, &HttpExchange::onReadyRead);
    connect(socket, &QAbstractSocket::disconnected, this, &HttpExchange::onClosed);
    connect(socket, &QAbstractSocket::errorOccurred, this, &HttpExchange::onSocketError);
}

void HttpExchange::writeRequest()
{
    if (m_finished || m_requestWritten)
        return;
    QByteArray target = m_url.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toUtf8();
    QByteArray head
        = m_request.method + ' ' + target + " HTTP/1.1\r\nHost: " + hostHeader(m_url) + "\r\n";
    for (const auto &[name, value] : std::as_const(m_request.headers))
        head += name + ": " + value + "\r\n";
    if (m_request.body)
        head += "Content-Length: " + QByteArray::number(m_request.body->size()) + "\r\n";
    head += "\r\n";
    if (m_request.body)
        head += *m_request.body;
    m_requestWritten = true;
    m_socket->write(head);
    // Sent now rather than from the socket's write notice on the next pass of the event loop; a
    // failure to send still comes as the socket's signals (and may end the exchange here).
    m_socket->flush();
    progress();
}

void HttpExchange::onReadyRead()
{
    if (m_finished || !m_socket)
        return;
    progress();
    // The head is read as it comes; a body of known length goes straight into the answer, whose
    // length the head reserved.
    HttpResponseParser::State state = m_parser->state();
    while (state == HttpResponseParser::State::Reading) {
        const qint64 available = m_socket->bytesAvailable();
        if (available <= 0)
            return;
        if (const qint64 remaining = m_parser->bodyRemaining(); remaining > 0) {
            state = m_parser->readBody(available, [this](char *into, qint64 most) {
                return m_socket->read(into, most);
            });
            // Nothing read after all: the next signal brings the bytes.
            if (state == HttpResponseParser::State::Reading
                && m_parser->bodyRemaining() == remaining)
                return;
        } else {
            // The head, and whatever of the body came with it, a piece at a time: once the head
            // is read, the rest of a body of known length goes straight into the answer.
            std::array<char, headPieceBytes> piece;
            const qint64 read = m_socket->read(piece.data(), std::min<qint64>(available, piece.size()));
            if (read <= 0)
                return;
            state = m_parser->feed(QByteArrayView(piece.data(), read));
        }
    }
    switch (state) {
    case HttpResponseParser::State::Reading:
        return;
    case HttpResponseParser::State::Complete:
        onAnswerComplete();
        return;
    case HttpResponseParser::State::Malformed:
    case HttpResponseParser::State::TooLarge:
        // An answer that cannot be read whole is no answer: the outcome stays unknown.
        finish(TransportFailure::ConnectionLost);
        return;
    }
}

void HttpExchange::onClosed()
{
    if (m_finished || !m_socket)
        return;
    if (!m_requestWritten) {
        finish(m_tcpConnected && qobject_cast<QSslSocket *>(m_socket)
                   ? TransportFailure::SecureConnectionFailed
                   : TransportFailure::CannotConnect);
        return;
    }
    // What arrived before the close is still to be read.
    if (m_socket->bytesAvailable() > 0) {
        onReadyRead();
        if (m_finished)
            return;
    }
    if (m_parser->finishAtClose() == HttpResponseParser::State::Complete)
        onAnswerComplete();
    else
        finish(TransportFailure::ConnectionLost);
}

void HttpExchange::onSocketError(QAbstractSocket::SocketError error)
{
    if (m_finished || !m_socket)
        return;
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        onClosed();
        return;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        finish(m_requestWritten ? TransportFailure::ConnectionLost
                                : TransportFailure::SecureConnectionFailed);
        return;
    case QAbstractSocket::SocketTimeoutError:
        finish(TransportFailure::TimedOut);
        return;
    default:
        if (m_requestWritten)
            finish(TransportFailure::ConnectionLost);
        else if (m_tcpConnected && qobject_cast<QSslSocket *>(m_socket))
            finish(TransportFailure::SecureConnectionFailed);
        else
            finish(TransportFailure::CannotConnect);
        return;
    }
}

void HttpExchange::onAnswerComplete()
{
    const int status = m_parser->status();
    const std::optional<QByteArray> location = m_parser->header("location");
    // Bytes the connection still holds past the answer keep the pool from handing it out again.
    const bool keep = m_parser->keepsConnection();
    // A server that names its idle time is left a second of it.
    int keepMilliseconds = HttpConnectionPool::idleReuseMilliseconds;
    if (const std::optional<int> serverSeconds = m_parser->keepAliveSeconds())
        keepMilliseconds = std::min(keepMilliseconds, *serverSeconds * 1000 - 1000);

    if (isRedirect(status) && location) {
        const QUrl target = m_url.resolved(QUrl::fromEncoded(*location));
        if (!target.isValid() || originOf(target) != originOf(m_request.url)
            || ++m_redirects > redirectLimit) {
            finish(TransportFailure::ConnectionLost);
            return;
        }
        const bool becomesGet = (status == 303 && m_request.method != "HEAD")
            || ((status == 301 || status == 302) && m_request.method == "POST");
        if (becomesGet) {
            m_request.method = "GET";
            m_request.body.reset();
            m_request.headers.removeIf([](const QPair<QByteArray, QByteArray> &header) {
                return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
            });
        }
        releaseSocket(keep ? keepMilliseconds : 0);
        sendTo(target);
        return;
    }

    m_status = status;
    m_body = m_parser->takeBody();
    releaseSocket(keep ? keepMilliseconds : 0);
    finish(std::nullopt);
}

void HttpExchange::releaseSocket(int keepMilliseconds)
{
    if (!m_socket)
        return;
    QAbstractSocket *socket = std::exchange(m_socket, nullptr);
    QObject::disconnect(socket, nullptr, this, nullptr);
    if (keepMilliseconds > 0) {
        HttpConnectionPool::instance()->put(m_origin, socket, keepMilliseconds);
    } else {
        socket->abort();
        socket->deleteLater();
    }
}

void HttpExchange::finish(std::optional<TransportFailure> failure)
{
    if (m_finished)
        return;
    m_finished = true;
    m_failure = failure;
    m_idle.stop();
    m_limit.stop();
    releaseSocket(0);
    // Never from inside a socket's signal: the receiver may end this object.
    QMetaObject::invokeMethod(this, &HttpExchange::finished, Qt::QueuedConnection);
}

void HttpExchange::progress()
{
    if (!m_finished)
        m_idle.start();
}
