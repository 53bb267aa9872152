#pragma once

#include <QSslConfiguration>
#include <QTcpServer>

#include <optional>

class QTcpSocket;

// A TCP server that announces each socket before the HTTP server takes it, so that the local
// service can see the bytes as they arrive (header values keep their trailing blanks there).
// Given a TLS configuration, each connection is a server-side TLS socket: the HTTP server's own
// TLS setup applies only to the listener it makes itself, never to a bound one.
class LoopbackServer : public QTcpServer
{
    Q_OBJECT

public:
    using QTcpServer::QTcpServer;

    void setTls(const QSslConfiguration &configuration) { m_tls = configuration; }

signals:
    void socketCreated(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::optional<QSslConfiguration> m_tls;
};
