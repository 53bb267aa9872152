/*
 * Keeps one entry per owner and places a single dimmer over the window of the newest owner that
 * still has a live window and a hole. Each change to the entries ends in refresh(), which works
 * out the choice afresh from m_order and m_entries.
 */
#include "MacWindowDimmerBox.h"

#include "MacWindowDimmer.h"

MacWindowDimmerBox &MacWindowDimmerBox::shared()
{
    static MacWindowDimmerBox box;
    return box;
}

void MacWindowDimmerBox::report(const QUuid &owner, const QUuid &sourceID, QWidget *window,
                                const QRectF &hole)
{
    // A report that comes in after its owner was retired would otherwise bring the dimmer back.
    if (m_retired.contains(owner))
        return;
    auto found = m_entries.find(owner);
    // A repeated report keeps the owner's place: after A, B and A again, B is still the newest.
    if (found != m_entries.end()) {
        found->window = window;
        found->sourceID = sourceID;
        found->hole = hole;
    } else {
        m_entries.insert(owner, {window, sourceID, hole});
        m_order << owner;
    }
    refresh();
}

void MacWindowDimmerBox::clearHole(const QUuid &owner, const QUuid &sourceID)
{
    auto found = m_entries.find(owner);
    // Once another source has reported for this owner, a clear from the earlier source must not
    // wipe the newer hole.
    if (found == m_entries.end() || found->sourceID != sourceID)
        return;
    // The entry stays, so the owner's next report resumes its old place in the order.
    found->hole = QRectF();
    refresh();
}

void MacWindowDimmerBox::retire(const QUuid &owner)
{
    m_retired.insert(owner);
    m_entries.remove(owner);
    m_order.removeAll(owner);
    refresh();
}

void MacWindowDimmerBox::refresh()
{
    const Entry *active = nullptr;
    // Goes from newest to oldest: with A, B and C in order and C's hole cleared, B is chosen.
    for (auto it = m_order.crbegin(); it != m_order.crend(); ++it) {
        const auto found = m_entries.constFind(*it);
        if (found == m_entries.cend())
            continue;
        if (found->window && !found->hole.isNull()) {
            active = &*found;
            break;
        }
    }
    // A dimmer that goes is hidden at once: its deletion waits for the event loop.
    if (!active) {
        if (m_view) {
            m_view->hide();
            m_view->deleteLater();
        }
        m_view = nullptr;
        return;
    }
    QWidget *window = active->window;
    // The dimmer is a child of the window it covers, so another window gets a new one.
    if (!m_view || m_view->parentWidget() != window) {
        if (m_view) {
            m_view->hide();
            m_view->deleteLater();
        }
        m_view = new MacWindowDimmer(window);
    }
    if (m_view->geometry() != window->rect())
        m_view->setGeometry(window->rect());
    m_view->show();
    m_view->raise();
    m_view->setHole(active->hole);
}
