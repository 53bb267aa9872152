/*
 * Asks the X server whether a compositing manager owns the screen's selection, and masks popups
 * when none does. fitRoundedMask checks this anew on each call, and the popup's mask is the only
 * record of the outcome: clipsInsteadOfCompositing reads it back, so it answers for the last fit.
 */
#include "WindowCompositing.h"

#include "ShapePaths.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The screen of the display name ("host:display.screen"), as Xlib reads it; 0 when none is
// given.
int displayScreen()
{
    // ":0.1" gives screen 1 and ":0" gives 0. The dot is sought after the last colon, so dots in a
    // host name do not count.
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon + 1);
    if (colon < 0 || dot < 0)
        return 0;
    bool ok = false;
    const int screen = display.mid(dot + 1).toInt(&ok);
    return ok && screen >= 0 ? screen : 0;
}

struct FreeReply
{
    // XCB allocates replies with malloc, so they are released with free, not delete.
    void operator()(void *reply) const { std::free(reply); }
};

} // namespace

bool WindowCompositing::active()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return true;
    xcb_connection_t *connection = x11->connection();
    // A compositing manager owns the selection _NET_WM_CM_S<screen> (EWMH).
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(displayScreen());
    // The 1 asks for an existing atom only; if there is none, no client can own the selection.
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()),
        nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

void WindowCompositing::fitRoundedMask(QWidget *popup, double radius)
{
    if (active()) {
        // Removes a mask left from a time without a compositor.
        if (!popup->mask().isEmpty())
            popup->clearMask();
        return;
    }
    const QPainterPath shape = ShapePaths::continuousRoundedRect(QRectF(popup->rect()), radius);
    popup->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

bool WindowCompositing::clipsInsteadOfCompositing(const QWidget *popup)
{
    return popup && !popup->mask().isEmpty();
}
