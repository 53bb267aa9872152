/*
 * Sets text colours in Qt palettes together with their dimmed form for the disabled state. The
 * functions that take a widget copy its palette, change the copy and set it back, so roles they do
 * not name keep their colours.
 */
#include "FieldColors.h"

#include "Palette.h"

#include <QWidget>

QColor FieldColors::disabled(const QColor &color)
{
    return Palette::withOpacity(color, disabledOpacity);
}

QColor FieldColors::disabledFill(const QColor &fill)
{
    return Palette::withOpacity(fill, disabledFillOpacity);
}

void FieldColors::setInk(QPalette &palette, const QColor &ink,
                         const std::optional<QColor> &placeholder)
{
    // Read from the Active group, which never holds the dimmed colour, so applying the ink again
    // does not dim the placeholder twice.
    const QColor hint
        = placeholder.value_or(palette.color(QPalette::Active, QPalette::PlaceholderText));
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::PlaceholderText, hint);
    // Has to follow the plain setColor calls: those write every colour group and would overwrite
    // the disabled colours.
    palette.setColor(QPalette::Disabled, QPalette::Text, disabled(ink));
    palette.setColor(QPalette::Disabled, QPalette::PlaceholderText, disabled(hint));
    palette.setColor(QPalette::Base, Qt::transparent);
}

void FieldColors::apply(QWidget *field, const QColor &ink, const std::optional<QColor> &placeholder)
{
    QPalette palette = field->palette();
    setInk(palette, ink, placeholder);
    field->setPalette(palette);
}

void FieldColors::applyRole(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    palette.setColor(QPalette::Disabled, role, disabled(color));
    widget->setPalette(palette);
}
