#pragma once

class QColor;
class QLinearGradient;
class QRectF;

// The process-wide colours of the interface; callers apply opacity at the point of use.
class Palette
{
public:
    static const QColor &inkColor();
    static const QColor &inkFillColor();
    static const QColor &mutedInkColor();
    static const QColor &surfaceWhite();
    static const QColor &rimWhite();
    static const QColor &panelColor();
    static const QColor &selectionTint();
    // The colour of a control that is on: a switch's track.
    static const QColor &accentColor();
    static const QColor &todayColor();
    static const QColor &dangerRed();
    static const QColor &statusGreen();
    static const QColor &statusRed();
    static const QColor &statusGray();
    static const QColor &pendingGrey();

    // `color` with its opacity multiplied by `opacity`.
    static QColor withOpacity(const QColor &color, double opacity);

    // The rim of glass cards and overlay panels, top to bottom over `rect`.
    static QLinearGradient glassRimGradient(const QRectF &rect);
};
