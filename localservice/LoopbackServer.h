#pragma once

#include <QTcpServer>

class QTcpSocket;

// A TCP server that announces each socket before the HTTP server takes it, so that the local
// service can see the bytes as they arrive (header values keep their trailing blanks there).
class LoopbackServer : public QTcpServer
{
    Q_OBJECT

public:
    using QTcpServer::QTcpServer;

signals:
    void socketCreated(QTcpSocket *socket);

protected:
    void incomingConnection(qintptr descriptor) override;
};
