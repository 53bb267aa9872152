/*
 * Turns an accepted descriptor into a plain or TLS socket, announces it and queues it for the HTTP
 * server.
 */
#include "LoopbackServer.h"

#include <QSslSocket>
#include <QTcpSocket>

void LoopbackServer::incomingConnection(qintptr descriptor)
{
    QTcpSocket *socket = nullptr;
    if (m_tls) {
        auto *secure = new QSslSocket(this);
        secure->setSslConfiguration(*m_tls);
        socket = secure;
    } else {
        socket = new QTcpSocket(this);
    }
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Goes out before the handshake starts and the socket is queued, so a directly connected slot
    // can attach itself ahead of the first bytes.
    emit socketCreated(socket);
    if (auto *secure = qobject_cast<QSslSocket *>(socket)) {
        // A client that fails the handshake (an untrusted certificate) is closed, never served.
        connect(secure, &QSslSocket::sslErrors, secure, &QSslSocket::disconnectFromHost);
        secure->startServerEncryption();
    }
    addPendingConnection(socket);
}
