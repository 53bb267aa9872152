/*
 * Picks colours by mixing the palette's white or ink at fixed opacities, and decides when and how
 * a focus ring is drawn. Callers get `dark` from onDark and pass it to the others.
 */
#include "ToggleControlLook.h"

#include "ChipSurface.h"
#include "KitEnvironment.h"
#include "KitMetrics.h"
#include "Palette.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

bool ToggleControlLook::onDark(const QWidget *widget)
{
    return KitEnvironment::chipSurface(widget) == ChipSurface::Dark
        || KitEnvironment::isDarkAppearance(widget);
}

QColor ToggleControlLook::trackColor(bool dark)
{
    return dark ? Palette::withOpacity(Palette::surfaceWhite(), 0.16)
                : Palette::withOpacity(Palette::inkColor(), 0.07);
}

QColor ToggleControlLook::textColor(bool dark, bool chosen)
{
    if (dark)
        return Palette::withOpacity(Palette::surfaceWhite(), chosen ? 1.0 : 0.66);
    return chosen ? Palette::inkColor() : Palette::withOpacity(Palette::inkColor(), 0.58);
}

bool ToggleControlLook::showsFocusRing(const QWidget *widget)
{
    // Qt sets this attribute on the top-level window, not on the focused widget. `widget` must not
    // be null.
    return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void ToggleControlLook::paintFocusRing(QPainter &painter, const QPainterPath &line, bool dark)
{
    painter.save();
    // Undoes an opacity the caller may have set, so the ring is not faded with the control;
    // restore() brings it back.
    painter.setOpacity(1);
    painter.setPen(QPen(dark ? Palette::withOpacity(Palette::surfaceWhite(), 0.6)
                             : Palette::withOpacity(Palette::inkColor(), 0.3),
                        KitMetrics::focusRingWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    painter.restore();
}
