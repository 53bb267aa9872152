#pragma once

class QColor;
class QPainter;
class QPainterPath;
class QWidget;

// What the kit's switch and segmented control share: their colours on a light or a dark
// surface, the fade of a disabled control and the ring of keyboard focus.
namespace ToggleControlLook {

constexpr double disabledOpacity = 0.38;

// A dark chip surface or a dark palette under the widget.
bool onDark(const QWidget *widget);
// A segmented control's track.
QColor trackColor(bool dark);
// A segment's text, or a switch's label.
QColor textColor(bool dark, bool chosen);
// Focus that came from the keyboard, as the style shows it for Qt's own buttons.
bool showsFocusRing(const QWidget *widget);
// Strokes the ring of focusRingWidth along `line`, its middle.
void paintFocusRing(QPainter &painter, const QPainterPath &line, bool dark);

} // namespace ToggleControlLook
