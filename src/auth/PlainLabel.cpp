/*
 * A label that takes its text literally, cannot be selected, and carries its colour in the palette
 * so that it can change later.
 */
#include "PlainLabel.h"

#include "KelvraFonts.h"

PlainLabel::PlainLabel(const QString &text, double size, QFont::Weight weight, const QColor &color,
                       QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFont(KelvraFonts::system(size, weight));
    setTextColor(color);
    setText(text);
}

void PlainLabel::setTextColor(const QColor &color)
{
    // Without the WA_SetPalette test, an inherited palette that happens to match would end the
    // call early, and the label would go on following its parent's colours.
    if (testAttribute(Qt::WA_SetPalette) && palette().color(QPalette::WindowText) == color
        && palette().color(QPalette::Text) == color)
        return;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}
