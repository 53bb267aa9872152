#pragma once

#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

// A loopback port that refuses every connection for as long as this lives. It is held bound and
// not listening, so that no server of a test running beside this one can take it, as it could a
// port that a server listened on and let go of.
class RefusingPort
{
public:
    RefusingPort() { m_socket.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress); }

    bool isValid() const { return m_socket.state() == QAbstractSocket::BoundState; }
    quint16 port() const { return m_socket.localPort(); }
    // "http://127.0.0.1:PORT" and `path`.
    QUrl url(const QString &path = QString()) const
    {
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(QStringLiteral("127.0.0.1"));
        url.setPort(port());
        url.setPath(path);
        return url;
    }

private:
    QTcpSocket m_socket;
};
