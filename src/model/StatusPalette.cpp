/*
 * The returned references point to function-local statics, so callers may hold them until static
 * objects are destroyed at exit. Components are fractions from 0 to 1 with alpha last, and all
 * five colours are fully opaque.
 */
#include "StatusPalette.h"

#include <QColor>

const QColor &StatusPalette::statusGreen()
{
    static const QColor color = QColor::fromRgbF(0.333f, 0.831f, 0.18f, 1.0f);
    return color;
}

const QColor &StatusPalette::statusRed()
{
    static const QColor color = QColor::fromRgbF(0.937f, 0.0f, 0.0f, 1.0f);
    return color;
}

const QColor &StatusPalette::statusGray()
{
    static const QColor color = QColor::fromRgbF(0.55f, 0.55f, 0.56f, 1.0f);
    return color;
}

const QColor &StatusPalette::systemOrange()
{
    static const QColor color = QColor::fromRgbF(1.0f, 0.584f, 0.0f, 1.0f);
    return color;
}

const QColor &StatusPalette::systemGray()
{
    static const QColor color = QColor::fromRgbF(0.557f, 0.557f, 0.576f, 1.0f);
    return color;
}
