/*
 * Styles a label as a large bold heading whose title is also its accessible name.
 */
#include "PageTitleLine.h"

#include "KelvraFonts.h"
#include "Palette.h"

PageTitleLine::PageTitleLine(const QString &title, QWidget *parent)
    : QLabel(title, parent)
{
    setObjectName(QStringLiteral("macPageTitle"));
    setTextFormat(Qt::PlainText);
    setFont(KelvraFonts::system(28, QFont::Bold));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Palette::inkColor());
    setPalette(palette);
    setMargin(0);
    setIndent(0);
    setContentsMargins(40, 26, 40, 18);
    // Needs the font set above: margins of 26 and 18 around a 34-pixel line give 78.
    setMinimumHeight(26 + 18 + fontMetrics().height());
    setAccessibleName(title);
}
