#pragma once

class QColor;

// The shared status colours; each is made once on first use.
class StatusPalette
{
public:
    static const QColor &statusGreen();
    static const QColor &statusRed();
    static const QColor &statusGray();
    // The platform's standard orange and gray of the original design.
    static const QColor &systemOrange();
    static const QColor &systemGray();
};
