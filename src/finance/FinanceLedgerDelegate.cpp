/*
 * Paints a ledger row from left to right, moving x past each part by its width and a gap. The
 * amount is measured before the detail is drawn, because the detail gets whatever lies between the
 * capsule and the amount. Nothing about a row is stored here: each paint reads the record through
 * the list model and the selection, deletion and amount visibility from the page model, so a
 * change shows once the view repaints.
 */
#include "FinanceLedgerDelegate.h"

#include "ChipSurfaceChrome.h"
#include "ChipWidget.h"
#include "FinanceDeletion.h"
#include "FinanceLedgerListModel.h"
#include "FinanceLedgerModel.h"
#include "FinanceLedgerRowTexts.h"
#include "FinanceMoney.h"
#include "FinancePageModel.h"
#include "InkNameCapsule.h"
#include "KelvraFonts.h"
#include "KitLocale.h"
#include "Palette.h"
#include "ProfileSelectMark.h"
#include "ShapePaths.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double ledgerRowPadding = 10;
constexpr double ledgerItemGap = 8;
constexpr double ledgerDateWidth = 88;
constexpr double ledgerCapsuleWidth = 140;

// Muted leaves the switch and shares the final return, which also covers a value outside the
// listed tones.
QColor toneColor(FinanceMoney::StatusTone tone)
{
    switch (tone) {
    case FinanceMoney::StatusTone::Green:
        return Palette::statusGreen();
    case FinanceMoney::StatusTone::Danger:
        return Palette::dangerRed();
    case FinanceMoney::StatusTone::Muted:
        break;
    }
    return Palette::mutedInkColor();
}

} // namespace

FinanceLedgerDelegate::FinanceLedgerDelegate(FinanceLedgerListModel *model, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{ }

QSize FinanceLedgerDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The gap is part of the item, 52 + 4 = 56 pixels high; paint must take the same gap off
    // again.
    return {option.rect.width(), rowHeight + rowGap};
}

void FinanceLedgerDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // Points into the ledger's own rows, so it is good for this paint only and must not be kept.
    // It is null when the page is gone or the row is out of range.
    const AppReceiptRecord *record = m_model->recordAt(index.row());
    FinancePageModel *page = m_model->page();
    if (!record || !page)
        return;
    const FinanceLedgerModel &ledger = page->ledger();
    const bool selecting = ledger.isSelecting();
    const bool selected = selecting && ledger.isSelected(record->id);
    const bool deleting = page->deletion().isDeleting();
    const bool amountShown = record->amountVisible && page->showsAmounts();
    // The title is stored by record index, so the list row is first translated through
    // visibleIndices.
    const FinanceLedgerRowTexts texts = FinanceLedgerRowTexts::of(
        *record, ledger.chain().projectTitle(ledger.visibleIndices().value(index.row())),
        ledger.shownCents(*record), amountShown, ledger.isAllocatedView(), KitLocale::current(),
        page->clock());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half the gap comes off each side: an item from 100 to 156 is painted from 102 to 154.
    const QRectF row = QRectF(option.rect).adjusted(0, rowGap / 2.0, 0, -rowGap / 2.0);
    QColor fill = Qt::transparent;
    // Selection wins over hover, and hover is not shown while a deletion runs, though a selected
    // row keeps its tint.
    if (selected)
        fill = Palette::selectionTint();
    else if ((option.state & QStyle::State_MouseOver) && !deleting)
        fill = Palette::withOpacity(Palette::inkColor(), 0.04);
    if (fill.alpha() > 0)
        painter->fillPath(ShapePaths::continuousRoundedRect(row, 12), fill);

    double x = row.left() + ledgerRowPadding;
    const double right = row.right() - ledgerRowPadding;
    const double middle = row.center().y();
    if (selecting) {
        painter->save();
        // Derived records cannot be selected, so their mark is faded; the inner save and restore
        // keep that opacity off the rest of the row.
        painter->setOpacity(record->derived ? 0.28 : 1.0);
        ProfileSelectMark::paintMark(*painter, QPointF(x, middle - ProfileSelectMark::side / 2.0),
                                     ledger.isSelected(record->id), true);
        painter->restore();
        x += ProfileSelectMark::side + ledgerItemGap;
    }

    const QFont dateFont = KelvraFonts::system(13, QFont::Medium);
    painter->setFont(dateFont);
    painter->setPen(Palette::mutedInkColor());
    painter->drawText(QRectF(x, row.top(), ledgerDateWidth, row.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, texts.date);
    x += ledgerDateWidth + ledgerItemGap;

    const QFont chipFont = KelvraFonts::system(11, QFont::DemiBold);
    const QSize chipSize
        = ChipWidget::sizeFor(QSizeF(QFontMetricsF(chipFont).horizontalAdvance(texts.status),
                                     QFontMetricsF(chipFont).height()),
                              std::nullopt);
    // Position and size are whole pixels here, while x itself stays fractional for the parts that
    // follow.
    const QRect chip(int(x), int(middle - chipSize.height() / 2.0), chipSize.width(),
                     chipSize.height());
    const QColor statusColor = toneColor(FinanceMoney::statusTone(*record));
    ChipWidget::paintInPlace(*painter, chip, ChipWidget::surfaceChrome(ChipSurface::Light),
                             [&](QPainter &p, const QRectF &content) {
                                 p.setFont(chipFont);
                                 p.setPen(statusColor);
                                 p.drawText(content, Qt::AlignCenter, texts.status);
                             });
    x += chip.width() + ledgerItemGap;

    QSize capsuleSize
        = ChipWidget::sizeFor(InkNameCapsule::contentSizeOf(texts.project), std::nullopt);
    // A long project name is held to 140 pixels, so that it cannot push the detail and the amount
    // out of the row.
    capsuleSize.setWidth(std::min(capsuleSize.width(), int(ledgerCapsuleWidth)));
    const QRect capsule(int(x), int(middle - capsuleSize.height() / 2.0), capsuleSize.width(),
                        capsuleSize.height());
    ChipWidget::paintInPlace(*painter, capsule, InkNameCapsule::inkChrome(),
                             [&](QPainter &p, const QRectF &content) {
                                 InkNameCapsule::paintText(p, content, texts.project);
                             });
    x += capsule.width() + ledgerItemGap;

    // The amount keeps its natural width, shrinking to 0.7 of its size before it is cut.
    QFont amountFont = KelvraFonts::system(17, QFont::DemiBold);
    double amountWidth = QFontMetricsF(amountFont).horizontalAdvance(texts.amount);
    // The amount may take 60 percent of what is left. With 200 pixels left it gets 120: a text 150
    // wide is scaled by 0.8, while one 240 wide would need 0.5, stops at 0.7 and is elided.
    const double amountRoom = std::max(0.0, (right - x) * 0.6);
    if (amountWidth > amountRoom && amountWidth > 0) {
        const double scale = std::max(0.7, amountRoom / amountWidth);
        amountFont.setPointSizeF(amountFont.pointSizeF() * scale);
        // Measured again because glyph widths need not scale exactly with the point size; the cap
        // keeps the amount inside its room.
        amountWidth
            = std::min(amountRoom, QFontMetricsF(amountFont).horizontalAdvance(texts.amount));
    }
    const QRectF amountRect(right - amountWidth, row.top(), amountWidth, row.height());
    // In a very narrow row the difference can be negative, and the detail then gets no width
    // instead of an inverted rectangle.
    const QRectF detailRect(x, row.top(), std::max(0.0, amountRect.left() - ledgerItemGap - x),
                            row.height());
    const QFont detailFont = KelvraFonts::system(13, QFont::Normal);
    painter->setFont(detailFont);
    painter->setPen(Palette::inkColor());
    painter->drawText(
        detailRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(detailFont).elidedText(texts.detail, Qt::ElideRight, detailRect.width()));
    painter->setFont(amountFont);
    // The extra half pixel keeps rounding from eliding a text that was given exactly its own
    // measured width.
    painter->drawText(amountRect, Qt::AlignRight | Qt::AlignVCenter,
                      QFontMetricsF(amountFont)
                          .elidedText(texts.amount, Qt::ElideRight, amountRect.width() + 0.5));
    painter->restore();
}
