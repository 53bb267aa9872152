/*
 * Keeps open connections between requests, so that a later request to the same origin can skip
 * connecting. While a socket is idle the pool is its parent and listens to its signals; it leaves
 * through take, discard or clear, and each of them cuts those signals before it touches the
 * connection. There is no lock: instance() gives each thread its own pool or, on the GUI thread,
 * the application's.
 */
#include "HttpConnectionPool.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <poll.h>

namespace {

// Whether the peer sent anything (data or its close) that the event loop has not read yet: an
// idle connection that has is not used again.
bool hasUnreadInput(const QAbstractSocket *socket)
{
    if (socket->bytesAvailable() > 0)
        return true;
    // A zero timeout makes this a check without waiting. Anything but 0 counts, so a hang-up, a
    // socket error or a failed poll also rules the connection out.
    pollfd descriptor {int(socket->socketDescriptor()), POLLIN, 0};
    return ::poll(&descriptor, 1, 0) != 0;
}

thread_local HttpConnectionPool *t_threadPool = nullptr;

} // namespace

HttpConnectionPool::ThreadScope::ThreadScope()
    : m_pool(new HttpConnectionPool)
{
    // Scopes on one thread must not nest.
    Q_ASSERT(!t_threadPool);
    t_threadPool = m_pool;
}

HttpConnectionPool::ThreadScope::~ThreadScope()
{
    t_threadPool = nullptr;
    m_pool->clear();
    // The idle sockets are children of the pool, so this frees them at once, without an event loop
    // to run their deleteLater.
    delete m_pool;
}

HttpConnectionPool *HttpConnectionPool::instance()
{
    if (t_threadPool)
        return t_threadPool;
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    // Becomes null when the application object deletes its child, so a later application gets a
    // new pool.
    static QPointer<HttpConnectionPool> pool;
    if (!pool)
        pool = new HttpConnectionPool(QCoreApplication::instance());
    return pool;
}

QAbstractSocket *HttpConnectionPool::take(const QString &origin)
{
    // Newest first; going down also keeps the remaining indexes valid after takeAt.
    for (qsizetype i = m_idle.size() - 1; i >= 0; --i) {
        if (m_idle.at(i).origin != origin)
            continue;
        const Idle idle = m_idle.takeAt(i);
        QAbstractSocket *socket = idle.socket;
        // The timer died with its socket, so idle.expiry must not be touched before this check.
        if (!socket)
            continue;
        // Its timer and watches belong to the pool.
        delete idle.expiry;
        QObject::disconnect(socket, nullptr, this, nullptr);
        if (socket->state() != QAbstractSocket::ConnectedState || hasUnreadInput(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(nullptr);
        return socket;
    }
    return nullptr;
}

void HttpConnectionPool::put(const QString &origin, QAbstractSocket *socket, int idleMilliseconds)
{
    qsizetype sameOrigin = 0;
    // Entries whose socket is already gone do not use up a place.
    for (const Idle &idle : std::as_const(m_idle))
        sameOrigin += idle.origin == origin && idle.socket;
    if (idleMilliseconds <= 0 || sameOrigin >= idlePerOrigin
        || socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setParent(this);
    // Anything the server sends or does while the connection is idle ends it.
    connect(socket, &QAbstractSocket::readyRead, this, [this, socket] { discard(socket); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { discard(socket); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] { discard(socket); });
    auto *expiry = new QTimer(socket);
    expiry->setSingleShot(true);
    connect(expiry, &QTimer::timeout, this, [this, socket] { discard(socket); });
    expiry->start(idleMilliseconds);
    m_idle.append({origin, socket, expiry});
}

void HttpConnectionPool::clear()
{
    // The list is emptied first, so nothing run by the aborts below can find an entry in it.
    const QList<Idle> idle = std::exchange(m_idle, {});
    for (const Idle &entry : idle) {
        if (entry.socket) {
            QObject::disconnect(entry.socket, nullptr, this, nullptr);
            entry.socket->abort();
            entry.socket->deleteLater();
        }
    }
}

void HttpConnectionPool::discard(QAbstractSocket *socket)
{
    m_idle.removeIf([socket](const Idle &idle) { return idle.socket == socket; });
    // abort() can emit disconnected, which would call this method again.
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}
