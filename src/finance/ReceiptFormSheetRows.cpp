/*
 * Styles row titles and stacks finished rows in a card, putting a thin line between neighbours.
 */
#include "ReceiptFormSheetRows.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "TaskSurfaceCard.h"

#include <QLabel>

namespace {

QWidget *sheetDivider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    // A plain child widget paints no background by default, so without this the palette colour
    // would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Palette::withOpacity(Palette::inkColor(), 0.08));
    line->setPalette(palette);
    return line;
}

} // namespace

namespace ReceiptSheetRows {

QLabel *rowTitle(const QString &key, QWidget *parent, double opacity)
{
    auto *label = new QLabel(kitText(key), parent);
    label->setFont(KelvraFonts::system(13, QFont::Medium));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::withOpacity(Palette::inkColor(), opacity));
    label->setPalette(palette);
    return label;
}

void addRows(TaskSurfaceCard *card, const QList<QWidget *> &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Three rows get two dividers; an empty list adds nothing.
        if (i > 0)
            card->addContent(sheetDivider(card));
        // A minimum, so taller rows can still grow.
        rows.at(i)->setMinimumHeight(rowHeight);
        card->addContent(rows.at(i));
    }
}

} // namespace ReceiptSheetRows
