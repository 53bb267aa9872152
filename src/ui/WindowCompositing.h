#pragma once

class QWidget;

// Whether the desktop composites translucent windows. Without a compositor (an X session with
// no compositing manager, such as a bare window manager or Xvfb) the clear corners of a rounded
// popup show black, so such popups clip themselves to their shape instead.
namespace WindowCompositing {

// True unless the X display has no compositing manager for its screen; other platforms always
// composite.
bool active();

// Clips a popup of the given corner radius to its rounded shape while no compositor runs, and
// leaves it unclipped (its antialiased edge over what lies behind) while one does.
void fitRoundedMask(QWidget *popup, double radius);
// Whether fitRoundedMask clipped the popup. Its clear pixels would then show black, the faint
// rim of its panel among them: the popup paints all it shows opaque.
bool clipsInsteadOfCompositing(const QWidget *popup);

} // namespace WindowCompositing
