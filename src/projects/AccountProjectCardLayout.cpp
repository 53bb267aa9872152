/*
 * Works out a card's rectangles and shortened texts in one pass, keeping nothing between calls.
 * The header, the name and the progress are stacked down from the top, while the bottom row is
 * measured up from the lower edge. In both chip rows the trailing chip is placed at its full width
 * and the leading ones are narrowed to what remains. An optional rectangle left unset means that
 * the part is not drawn.
 */
#include "AccountProjectCardLayout.h"

#include "BillingTypeCapsule.h"
#include "ChipWidget.h"
#include "InkNameCapsule.h"
#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "PersonNameChip.h"
#include "ProfileSelectMark.h"
#include "ProjectCardFigures.h"
#include "ProjectCycleBar.h"
#include "SoftTimeCapsule.h"
#include "TaskStatusCapsule.h"
#include "TextMeasures.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

constexpr int chipSpacing = KitMetrics::controlSpacing;
constexpr int titleTop = 16;
constexpr int progressTop = 14;
constexpr int minimumProducerRoom = 6;

// Centres a box vertically in a row: a chip 20 high in a row 24 high that starts at 16 gets y = 16
// + 2 = 18.
QRect centred(int x, int rowTop, int rowHeight, const QSize &size)
{
    return QRect(QPoint(x, rowTop + (rowHeight - size.height()) / 2), size);
}

} // namespace

QFont AccountProjectCardLayout::titleFont()
{
    QFont font = KelvraFonts::system(21, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    return font;
}

QFont AccountProjectCardLayout::barTextFont()
{
    return KelvraFonts::system(11, QFont::Bold);
}

QFont AccountProjectCardLayout::summaryFont()
{
    return KelvraFonts::system(13, QFont::Medium);
}

AccountProjectCardLayout AccountProjectCardLayout::make(const ProjectCardFigures &f, bool selecting,
                                                        int width, int height)
{
    AccountProjectCardLayout l;
    const int padding = KitMetrics::tilePadding;
    const int right = width - padding;

    // Header: mark, level, billing, then the producer at the trailing end.
    const QSize levelSize = f.level.isEmpty()
        ? QSize()
        : ChipWidget::sizeFor(InkNameCapsule::contentSizeOf(f.level), std::nullopt);
    const QSize billingSize = f.billingType.isEmpty()
        ? QSize()
        : ChipWidget::sizeFor(BillingTypeCapsule::contentSizeOf(f.billingType), std::nullopt);
    const QSize producerSize = f.producer.isEmpty()
        ? QSize()
        : ChipWidget::sizeFor(PersonNameChip::contentSizeOf(f.producer), std::nullopt);
    const int markSide = ProfileSelectMark::side;
    // A missing chip has an invalid size with height -1, so it never decides the maximum. The 0
    // for a missing mark keeps the header from going below zero when there are no chips at all.
    const int headerHeight = std::max({selecting ? markSide : 0, levelSize.height(),
                                       billingSize.height(), producerSize.height()});
    int x = padding;
    const int top = padding;
    if (selecting) {
        l.selectMark = centred(x, top, headerHeight, QSize(markSide, markSide));
        x += markSide + chipSpacing;
    }
    const int producerLeft = producerSize.isValid() ? right - producerSize.width() : right;
    // Places the next leading chip at x and moves x past it. With x at 16 and the producer at 200
    // there is room for 200 - 6 - 16 = 178, so a chip 60 wide keeps its width and one 190 wide is
    // cut to 178. When no room is left the chip gets width 0 but still a rectangle.
    const auto placeChip = [&](const QSize &size) -> std::optional<QRect> {
        if (!size.isValid())
            return std::nullopt;
        const int room = producerLeft - minimumProducerRoom - x;
        QSize fitted(std::clamp(size.width(), 0, std::max(0, room)), size.height());
        const QRect rect = centred(x, top, headerHeight, fitted);
        x += fitted.width() + chipSpacing;
        return rect;
    };
    // The level goes first and takes the room it needs, so the billing chip is the first to
    // shrink.
    l.level = placeChip(levelSize);
    l.billing = placeChip(billingSize);
    if (producerSize.isValid()) {
        l.producer = centred(producerLeft, top, headerHeight, producerSize);
        const int side = int(PersonNameChip::avatarSide);
        // avatarOrigin is given the content rectangle of a chip at (0, 0), so its result is an
        // offset that is added to the chip's real corner.
        l.avatar = QRect(l.producer->topLeft()
                             + PersonNameChip::avatarOrigin(
                                 ChipWidget::contentRectOf(QRectF(QPointF(), producerSize))),
                         QSize(side, side));
    }

    // The name on one line.
    const QFont title = titleFont();
    // A card narrower than its two paddings gets an empty text width instead of a negative one.
    const int inner = std::max(0, width - 2 * padding);
    l.shownTitle = TextMeasures::elidedRight(title, f.name, inner);
    const int titleHeight = int(QFontMetricsF(title).height() + 0.5);
    // QRect::bottom() is y + height - 1, so the row below starts from bottom() + 1: a title at y
    // 50 and 26 high has its bottom at 75 and ends at 76.
    l.title = QRect(padding, top + headerHeight + titleTop, inner, titleHeight);

    // The progress bar, or the summary line.
    const int progressY = l.title.bottom() + 1 + progressTop;
    if (f.progress) {
        const qreal textWidth = TextMeasures::advance(barTextFont(), f.progress->text);
        const int textHeight = int(QFontMetricsF(barTextFont()).height() + 0.5);
        const int rowHeight = std::max(ProjectCycleBar::barHeight, textHeight);
        // The text is measured first and the track takes what remains, down to 0, so a long text
        // shortens the bar.
        const double trackWidth = std::max(0.0, inner - textWidth - ProjectCycleBar::textSpacing);
        l.barTrack = QRectF(padding, progressY + (rowHeight - ProjectCycleBar::barHeight) / 2.0,
                            trackWidth, ProjectCycleBar::barHeight);
        // The extra unit keeps rounding from cutting the last glyph; it reaches one past the inner
        // width, into the trailing padding.
        l.barText = QRectF(padding + trackWidth + ProjectCycleBar::textSpacing, progressY,
                           textWidth + 1, rowHeight);
    } else if (!f.summary.isEmpty()) {
        l.shownSummary = TextMeasures::elidedRight(summaryFont(), f.summary, inner);
        l.summary
            = QRect(padding, progressY, inner, int(QFontMetricsF(summaryFont()).height() + 0.5));
    }

    // Bottom row: the caption, then the status at the trailing end.
    const QSize statusSize
        = ChipWidget::sizeFor(TaskStatusCapsule::contentSizeOf(f.status, true), std::nullopt);
    const QSize captionSize = f.bottomCaption.isEmpty()
        ? QSize()
        : ChipWidget::sizeFor(SoftTimeCapsule::contentSizeOf(f.bottomCaption, QString(), false),
                              std::nullopt);
    const int bottomHeight = std::max(statusSize.height(), captionSize.height());
    // Anchored to the lower edge, so any spare height falls between the progress and this row.
    const int bottomTop = height - padding - bottomHeight;
    l.status = centred(right - statusSize.width(), bottomTop, bottomHeight, statusSize);
    if (captionSize.isValid()) {
        // The status keeps its full width; the caption gets at most the space up to one chip gap
        // before it, or 0.
        const int room = std::max(0, l.status.left() - chipSpacing - padding);
        l.caption = centred(padding, bottomTop, bottomHeight,
                            QSize(std::min(captionSize.width(), room), captionSize.height()));
    }
    return l;
}
