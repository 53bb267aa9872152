#pragma once

#include <QColor>
#include <QPalette>

#include <optional>

class QWidget;

// The colours of the kit's text fields and of the captions beside them. Qt draws a disabled
// widget in its palette's disabled colours, and a colour set for a role alone covers every
// state, so a field given its ink would look the same whether it takes typing or not. These
// set the ink for every state and then dim it for the disabled one, as a disabled field shows
// its text and placeholder greyed and its fill faded, on a light surface and on a dark one.
class FieldColors
{
public:
    // How much of its opacity a colour keeps while its field is disabled.
    static constexpr double disabledOpacity = 0.35;
    // A fill behind a field keeps more: the field's shape stays, its text is what fades.
    static constexpr double disabledFillOpacity = 0.5;

    static QColor disabled(const QColor &color);
    static QColor disabledFill(const QColor &fill);

    // Text in `ink` and the placeholder in `placeholder` (the palette's own when none is
    // given), both dimmed while disabled; the base is clear.
    static void setInk(QPalette &palette, const QColor &ink,
                       const std::optional<QColor> &placeholder = std::nullopt);
    static void apply(QWidget *field, const QColor &ink,
                      const std::optional<QColor> &placeholder = std::nullopt);
    // One role of a widget's palette (a caption's WindowText), dimmed while disabled.
    static void applyRole(QWidget *widget, QPalette::ColorRole role, const QColor &color);
};
