/*
 * Hands out shared colours by const reference and derives translucent ones from them by value. The
 * fixed colours are function-local statics, so a reference to one stays good until static
 * destruction at exit; the three status colours are forwarded to StatusPalette. withOpacity works
 * on a copy, and glassRimGradient uses it for both of its stops.
 */
#include "Palette.h"

#include "StatusPalette.h"

#include <QColor>
#include <QLinearGradient>
#include <QRectF>

namespace {

// Channels run from 0 to 1 here but from 0 to 255 in rgb255: rgbF(1, 1, 1) is white, rgb255(1, 1,
// 1) nearly black.
QColor rgbF(float r, float g, float b)
{
    return QColor::fromRgbF(r, g, b, 1.0f);
}

QColor rgb255(int r, int g, int b)
{
    return QColor(r, g, b);
}

} // namespace

// Function-local statics: built once on first use, thread-safe.
const QColor &Palette::inkColor()
{
    static const QColor color = rgbF(0.08f, 0.09f, 0.11f);
    return color;
}

const QColor &Palette::inkFillColor()
{
    static const QColor color = rgbF(0.08f, 0.09f, 0.11f);
    return color;
}

const QColor &Palette::mutedInkColor()
{
    static const QColor color = rgb255(122, 114, 104);
    return color;
}

const QColor &Palette::surfaceWhite()
{
    static const QColor color = rgbF(1, 1, 1);
    return color;
}

const QColor &Palette::rimWhite()
{
    static const QColor color = rgbF(1, 1, 1);
    return color;
}

const QColor &Palette::panelColor()
{
    static const QColor color = rgb255(242, 242, 242);
    return color;
}

const QColor &Palette::selectionTint()
{
    static const QColor color = rgbF(0.84f, 0.91f, 0.95f);
    return color;
}

const QColor &Palette::accentColor()
{
    static const QColor color = rgb255(0, 122, 255);
    return color;
}

const QColor &Palette::todayColor()
{
    static const QColor color = rgb255(196, 69, 45);
    return color;
}

const QColor &Palette::dangerRed()
{
    static const QColor color = rgbF(0.91f, 0.13f, 0.16f);
    return color;
}

const QColor &Palette::statusGreen()
{
    return StatusPalette::statusGreen();
}

const QColor &Palette::statusRed()
{
    return StatusPalette::statusRed();
}

const QColor &Palette::statusGray()
{
    return StatusPalette::statusGray();
}

const QColor &Palette::pendingGrey()
{
    static const QColor color = rgbF(0.82f, 0.82f, 0.83f);
    return color;
}

QColor Palette::withOpacity(const QColor &color, double opacity)
{
    // The alpha is scaled, not replaced: a colour at 0.5 with opacity 0.42 ends at 0.21.
    QColor result = color;
    result.setAlphaF(float(color.alphaF() * opacity));
    return result;
}

QLinearGradient Palette::glassRimGradient(const QRectF &rect)
{
    // Both ends share the rect's left x, so the blend is purely vertical. The points are the
    // rect's own coordinates, so the gradient fits only that rect.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    const QColor rim(234, 246, 246);
    gradient.setColorAt(0, withOpacity(rim, 0.42));
    gradient.setColorAt(1, withOpacity(rim, 0.14));
    return gradient;
}
