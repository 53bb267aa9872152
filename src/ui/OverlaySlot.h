#pragma once

#include <QPointer>
#include <QWidget>

#include <utility>

// The one way a panel goes on and off screen over a page: shown and raised when made, hidden at
// once (so that it leaves the overlay registry now) and deleted later when it goes. The sheet
// stack's hosts and a page's own panels both come and go through it.
namespace OverlaySlots {

inline void putOnScreen(QWidget *panel)
{
    if (!panel)
        return;
    panel->show();
    panel->raise();
}

inline void takeOffScreen(QWidget *panel)
{
    if (!panel)
        return;
    panel->hide();
    panel->deleteLater();
}

} // namespace OverlaySlots

// One panel a page shows while its model wants it: made when wanted, kept while wanted, taken
// off when not.
template<class Panel> class OverlaySlot
{
public:
    // `make` returns the new panel, parented; the panel shown, or null.
    template<class Make> Panel *sync(bool wanted, Make &&make)
    {
        if (wanted && !m_panel) {
            m_panel = std::forward<Make>(make)();
            OverlaySlots::putOnScreen(m_panel);
        } else if (!wanted && m_panel) {
            OverlaySlots::takeOffScreen(m_panel);
            m_panel = nullptr;
        }
        return m_panel;
    }
    Panel *panel() const { return m_panel; }

private:
    QPointer<Panel> m_panel;
};
