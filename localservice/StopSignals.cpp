/*
 * Carries a signal from an asynchronous handler to the event loop through a socket pair. install()
 * sets up the sockets and the notifier before the handlers, and the destructor resets the handlers
 * before it closes the sockets, so a handler is in place only while there is something to write
 * to.
 */
#include "StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int sockets[2] = {-1, -1}; // [0] written by the handler, [1] read on the event loop

} // namespace

StopSignals::StopSignals(QObject *parent)
    : QObject(parent)
{ }

StopSignals::~StopSignals()
{
    if (!m_installed)
        return;
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    ::close(sockets[0]);
    ::close(sockets[1]);
    sockets[0] = sockets[1] = -1;
}

bool StopSignals::install()
{
    if (m_installed || sockets[0] >= 0)
        return false;
    // Non-blocking ends let the read loop stop once the pair is drained and keep the handler from
    // waiting on a full one.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets) != 0)
        return false;
    m_installed = true;
    m_notifier = new QSocketNotifier(sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char number = 0;
        while (::read(sockets[1], &number, 1) == 1)
            emit stopRequested(number);
    });

    struct sigaction action = {};
    action.sa_handler = &StopSignals::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &action, nullptr) == 0
        && ::sigaction(SIGINT, &action, nullptr) == 0;
}

void StopSignals::handle(int signalNumber)
{
    // The handler can interrupt code between a failed call and its look at errno.
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(sockets[0], &number, 1);
    errno = saved;
}
