#include "LoopbackServer.h"

#include <QTcpSocket>

void LoopbackServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    emit socketCreated(socket);
    addPendingConnection(socket);
}
