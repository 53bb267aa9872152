#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractSocket;
class QTimer;

// Idle kept-alive connections of the business API, by origin. A connection is handed out only
// while it is open and has nothing to read; a request that then fails on it is not sent again.
class HttpConnectionPool : public QObject
{
    Q_OBJECT

public:
    // How long an idle connection is reused at most: short enough to end before common servers
    // close theirs (often after 5 s), long enough to carry the requests of one refresh.
    static constexpr int idleReuseMilliseconds = 4000;
    // Idle connections kept per origin.
    static constexpr int idlePerOrigin = 6;

    // The pool of the calling thread: the application's on the GUI thread, a thread's own while
    // a ThreadScope of it lasts.
    static HttpConnectionPool *instance();

    // A pool of the thread's own while it lasts, for a thread that runs exchanges beside the GUI
    // thread; its idle connections are closed at its end.
    class ThreadScope
    {
    public:
        ThreadScope();
        ~ThreadScope();
        ThreadScope(const ThreadScope &) = delete;
        ThreadScope &operator=(const ThreadScope &) = delete;

    private:
        HttpConnectionPool *m_pool;
    };

    // An idle connection to the origin that still looks usable, or null; the caller owns it.
    QAbstractSocket *take(const QString &origin);
    // Keeps a connection whose last answer was complete, for at most idleMilliseconds.
    void put(const QString &origin, QAbstractSocket *socket, int idleMilliseconds);
    // Closes every idle connection.
    void clear();

private:
    using QObject::QObject;

    struct Idle
    {
        QString origin;
        QPointer<QAbstractSocket> socket;
        QTimer *expiry = nullptr; // a child of the socket
    };

    void discard(QAbstractSocket *socket);

    QList<Idle> m_idle;
};
