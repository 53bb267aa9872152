/*
 * Builds the label and colours it through its palette, changing only the text role.
 */
#include "PlainTextLabel.h"

#include "KelvraFonts.h"

#include <QLabel>

QLabel *plainTextLabel(const QString &text, double size, QFont::Weight weight, const QColor &color,
                       QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel's default format would guess, and could render text that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(KelvraFonts::system(size, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}
