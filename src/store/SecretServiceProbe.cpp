/*
 * Finds out whether a Secret Service is reachable by putting up to two blocking questions to the
 * bus daemon: who owns the name now, and which names it could start. The service itself is not
 * called, so looking does not start it.
 */
#include "SecretServiceProbe.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <optional>

namespace {

// One call to the bus daemon; absent when it failed or did not answer in time.
std::optional<QVariant> askBusDaemon(const QDBusConnection &bus, const QString &method,
                                     const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method);
    call.setArguments(arguments);
    const QDBusMessage reply
        = bus.call(call, QDBus::Block, SecretServiceProbe::busTimeoutMilliseconds);
    // An error reply, which is also what a time-out yields, and a reply without a value both count
    // as no answer.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst();
}

} // namespace

SecretServiceProbe::Answer SecretServiceProbe::look(const QDBusConnection &bus)
{
    // The order matters for time: a running service costs one question, while the slowest path
    // takes two waits of 250 ms, about half a second.
    if (!bus.isConnected())
        return Answer::NoBus;
    const QString name = QString::fromLatin1(serviceName);
    const std::optional<QVariant> owned = askBusDaemon(bus, QStringLiteral("NameHasOwner"), {name});
    // Silence is reported as NoBus, not Absent, because the daemon never said that the name is
    // free.
    if (!owned)
        return Answer::NoBus;
    if (owned->toBool())
        return Answer::Running;
    const std::optional<QVariant> activatable
        = askBusDaemon(bus, QStringLiteral("ListActivatableNames"));
    if (!activatable)
        return Answer::NoBus;
    return activatable->toStringList().contains(name) ? Answer::Activatable : Answer::Absent;
}
