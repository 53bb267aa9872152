/*
 * Sends a 200 head and then blank filler piece by piece: each bytesWritten signal calls
 * writeMore(), which adds the next piece once the socket's buffer is empty.
 */
#include "LocalStream.h"

#include <QTcpSocket>

namespace {

constexpr qint64 pieceBytes = 256 * 1024;

} // namespace

// sentBytes must outlive the stream, which is a child of the socket and ends with it.
LocalStream::LocalStream(QTcpSocket *socket, qint64 totalBytes, bool chunked, qint64 *sentBytes)
    : QObject(socket)
    , m_socket(socket)
    , m_left(totalBytes)
    , m_chunked(chunked)
    , m_sent(sentBytes)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    if (chunked)
        head += "Transfer-Encoding: chunked\r\n\r\n";
    else
        head += "Content-Length: " + QByteArray::number(totalBytes) + "\r\n\r\n";
    socket->write(head);
    connect(socket, &QTcpSocket::bytesWritten, this, &LocalStream::writeMore);
    writeMore();
}

void LocalStream::writeMore()
{
    // One piece waits in the socket at most; the next goes when the client has taken it.
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState
        || m_socket->bytesToWrite() > 0)
        return;
    if (m_left <= 0) {
        // Writing the closing chunk sets off bytesWritten too; clearing m_chunked keeps it from
        // going out twice.
        if (m_chunked) {
            m_socket->write("0\r\n\r\n");
            m_chunked = false;
        }
        return;
    }
    const qint64 size = std::min(m_left, pieceBytes);
    const QByteArray piece(qsizetype(size), ' ');
    // A full piece of 262144 bytes is announced as 40000, its size in hex.
    if (m_chunked)
        m_socket->write(QByteArray::number(size, 16) + "\r\n" + piece + "\r\n");
    else
        m_socket->write(piece);
    m_left -= size;
    *m_sent += size;
}
