#pragma once

#include <limits>

class QPainterPath;
class QRect;
class QWidget;

// The ring that shows which of the kit's controls holds focus the keyboard gave it. The kit's
// buttons paint no focus of their own: one ring, drawn around the control's outline just
// outside it, follows the focus from control to control, as the switch and the segmented
// control draw theirs. Text fields show their caret and no ring; Qt's own controls keep the
// style's focus frame.
namespace KeyboardFocusRing {

// Follows the application's focus from now on; calling it again changes nothing.
void install();

// The control's outline, which the ring follows: its rectangle, `inset` points in on each side
// (a control that keeps room for its shadow), with corners of `radius`. A control that is not a
// button (a row, a strip) takes the ring by naming its outline. Without one, a button's outline
// is its rectangle: a circle or a capsule when it is small, a card's rounded rectangle when not.
void setOutline(QWidget *control, double radius, int inset = 0);
// The radius of an outline whose ends are half circles.
inline constexpr double capsuleRadius = std::numeric_limits<double>::max();
// The control draws its own focus, or shows none; the ring leaves it alone.
void leaveToControl(QWidget *control);

// Whether the ring goes round `control` when the keyboard gives it focus.
bool ringsControl(const QWidget *control);
// The outline's rectangle and corner radius, at most half its shorter side.
QRect outlineRect(const QWidget *control);
double outlineRadius(const QWidget *control);
// The ring's middle line, in the control's coordinates.
QPainterPath ringLine(const QWidget *control);
// How far the ring reaches beyond the control's edge.
int reach();

} // namespace KeyboardFocusRing
