#pragma once

#include <QObject>
#include <QPointer>

class QTcpSocket;

// A 200 answer of filler bytes, written as the connection takes them and stopped when the
// client goes, so that a test can see how much of a long answer the client read.
class LocalStream : public QObject
{
    Q_OBJECT

public:
    // chunked: sent in chunks with no declared length; else declared by Content-Length.
    LocalStream(QTcpSocket *socket, qint64 totalBytes, bool chunked, qint64 *sentBytes);

private:
    void writeMore();

    QPointer<QTcpSocket> m_socket;
    qint64 m_left;
    bool m_chunked;
    qint64 *m_sent;
};
