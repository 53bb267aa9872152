/*
 * Stores one close action per overlay id, next to a list of the ids in order of first
 * registration.
 */
#include "MacPageOverlayBridge.h"

MacPageOverlayBridge::MacPageOverlayBridge(QObject *parent)
    : QObject(parent)
{ }

void MacPageOverlayBridge::registerOverlay(const QUuid &id, Dismiss dismiss)
{
    // Registering a known id replaces its action but keeps its place: A, B, then A again leaves A,
    // B.
    const bool known = m_dismissers.contains(id);
    m_dismissers.insert(id, std::move(dismiss));
    if (!known)
        m_order << id;
    publish();
}

void MacPageOverlayBridge::unregisterOverlay(const QUuid &id)
{
    if (!m_dismissers.contains(id))
        return;
    m_dismissers.remove(id);
    m_order.removeAll(id);
    publish();
}

void MacPageOverlayBridge::publish()
{
    m_isPresented = !m_order.isEmpty();
    emit presentedChanged(m_isPresented);
}
