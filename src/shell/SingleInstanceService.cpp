/*
 * Holds a name on the session bus so that a later start can find the running process. claim()
 * takes the name and exports this object; a process that fails to get it can call
 * activateRunningInstance(), which reaches Activate() in the owner and comes out there as
 * activationRequested.
 */
#include "SingleInstanceService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

const QString SingleInstanceService::serviceName = QStringLiteral("com.kelvra.Kelvra");
const QString SingleInstanceService::objectPath = QStringLiteral("/com/kelvra/Kelvra");

SingleInstanceService::SingleInstanceService(QObject *parent)
    : QObject(parent)
{ }

bool SingleInstanceService::claim(bool *busAvailable)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Written before any return, so the caller can tell a missing bus from a name that was
    // refused.
    if (busAvailable)
        *busAvailable = bus.isConnected();
    if (!bus.isConnected())
        return false;
    if (!bus.registerService(serviceName))
        return false;
    // Exports scriptable slots alone, so Activate() needs its Q_SCRIPTABLE mark to be callable.
    if (!bus.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots)) {
        // Gives the name back, so that no process owns it without an object to answer calls.
        bus.unregisterService(serviceName);
        return false;
    }
    return true;
}

void SingleInstanceService::release()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.unregisterObject(objectPath);
    bus.unregisterService(serviceName);
}

bool SingleInstanceService::activateRunningInstance()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The interface has the same text as the service name and must match the Q_CLASSINFO in the
    // header; the method name must match the slot, capital included.
    const QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, serviceName,
                                                             QStringLiteral("Activate"));
    // Blocks the caller for up to 5 seconds; an error or a timeout gives another message type and
    // so false.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void SingleInstanceService::Activate()
{
    emit activationRequested();
}
