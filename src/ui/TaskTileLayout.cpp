/*
 * Works out, for one content and one width, the rectangles, cut texts and size hints of a tile.
 * The top and bottom rows are lists of entries that go through fitRow for widths, positionsOf for
 * left edges and centredIn for the final rectangles, while the title and the note are single
 * elided lines stacked below the top row. The steps build on each other: the top row's height
 * places the title, the title places the note, and the bottom of these texts feeds the hinted
 * height. The bottom row is instead measured up from the fixed tile height.
 */
#include "TaskTileLayout.h"

#include "ChipWidget.h"
#include "InkNameCapsule.h"
#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "PersonNameChip.h"
#include "ProfileSelectMark.h"
#include "SoftTimeCapsule.h"
#include "TaskStatusCapsule.h"
#include "TaskTileContent.h"
#include "TextMeasures.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>

namespace {

constexpr int topRowGap = 8;
// The project and the status keep at least 14 pixels between them, topRowGap's 8 plus these 6, as
// long as the row has room for its minimums.
constexpr int projectStatusRoom = 6;
constexpr int titleTop = 16;
constexpr int titleLeft = 2;
constexpr int titleNoteGap = 6;
constexpr int bottomRowGap = 10;

// One entry of a row, as a box layout sees it; `spacingAfter` separates it from the next.
struct RowItem
{
    // A minimum equal to the hint keeps the entry at its natural width until the row is too short
    // for all the minimums.
    int minimum;
    int hint;
    bool grows;
    int spacingAfter;
};

// The widths a horizontal box layout gives its entries in `space`: natural widths with the
// rest to the growing entries; when short, the shrinkable entries give up room first, then
// every entry is cut from the widest down.
QList<int> fitRow(const QList<RowItem> &items, int space)
{
    const qsizetype count = items.size();
    QList<int> sizes(count, 0);
    int sumSpacing = 0;
    int sumMin = 0;
    int sumHint = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (i + 1 < count)
            sumSpacing += items.at(i).spacingAfter;
        sumMin += items.at(i).minimum;
        sumHint += items.at(i).hint;
    }
    if (space < sumMin + sumSpacing) {
        QList<int> minimums;
        for (const RowItem &item : items)
            minimums.append(item.minimum);
        // Sorting a copy lets the search below climb from the smallest minimum while `items` keeps
        // the order of the row.
        std::sort(minimums.begin(), minimums.end());
        const int spaceLeft = space - sumSpacing;
        int sum = 0;
        qsizetype idx = 0;
        int used = 0;
        int current = 0;
        // Looks for the cap at which the row fits: `used` is the width the entries would take if
        // the larger ones were all cut to `current`. Minimums 10, 50 and 100 in 100 pixels give
        // 30, then 110, so the cap lies between 10 and 50.
        while (idx < count && used < spaceLeft) {
            current = minimums.at(idx);
            used = sum + current * int(count - idx);
            sum += current;
            ++idx;
        }
        --idx;
        // The overshoot comes off the entries at or above the last minimum tried. In the example,
        // 110 - 100 = 10 over two entries lowers the cap from 50 to 45, which gives 10, 45 and 45.
        const int deficit = used - spaceLeft;
        const int rest = int(count - idx);
        const int perItem = deficit / rest;
        const int remainder = deficit % rest;
        const int maxValue = current - perItem;
        int carried = 0;
        for (qsizetype i = 0; i < count; ++i) {
            int most = maxValue;
            // Spreads the pixels that the integer division leaves over. With 99 pixels in the
            // example, the remainder of 1 adds up to `rest` = 2 at the second entry, and the sizes
            // become 10, 44 and 45.
            carried += remainder;
            if (carried >= rest) {
                --most;
                carried -= rest;
            }
            sizes[i] = std::min(items.at(i).minimum, most);
        }
        return sizes;
    }
    if (space < sumHint + sumSpacing) {
        // Room is taken equally from the entries that can shrink.
        QList<bool> done(count, false);
        int overdraft = sumHint - (space - sumSpacing);
        int open = 0;
        for (qsizetype i = 0; i < count; ++i) {
            if (items.at(i).minimum >= items.at(i).hint) {
                sizes[i] = items.at(i).hint;
                done[i] = true;
            } else {
                ++open;
            }
        }
        bool finished = open == 0;
        while (!finished) {
            finished = true;
            double taken = 0;
            for (qsizetype i = 0; i < count; ++i) {
                if (done.at(i))
                    continue;
                taken += double(overdraft) / open;
                // The rounding error stays in `taken` for the next entry, so that the whole pixels
                // add up: an overdraft of 5 over two entries takes 3, then 2.
                const int w = qRound(taken);
                sizes[i] = items.at(i).hint - w;
                taken -= w;
                // An entry that would fall below its minimum is fixed there and the pass starts
                // again, since the others must share what it could not give. Hints 100 and 80 with
                // minimums 60 and 75 and an overdraft of 20 first try 90 and 70, then settle on 85
                // and 75.
                if (sizes.at(i) < items.at(i).minimum) {
                    done[i] = true;
                    sizes[i] = items.at(i).minimum;
                    finished = false;
                    overdraft -= items.at(i).hint - items.at(i).minimum;
                    --open;
                    break;
                }
            }
        }
        return sizes;
    }
    int growing = 0;
    for (const RowItem &item : items)
        growing += item.grows ? 1 : 0;
    int extra = space - sumHint - sumSpacing;
    for (qsizetype i = 0; i < count; ++i) {
        sizes[i] = items.at(i).hint;
        if (items.at(i).grows && growing > 0) {
            // Dividing by the growing entries still to come leaves the rounding rest to the last
            // one: 7 pixels for two become 3 and 4.
            const int share = extra / growing;
            sizes[i] += share;
            extra -= share;
            --growing;
        }
    }
    return sizes;
}

QList<int> positionsOf(const QList<RowItem> &items, const QList<int> &sizes, int left)
{
    QList<int> xs;
    int x = left;
    for (qsizetype i = 0; i < items.size(); ++i) {
        xs.append(x);
        x += sizes.at(i) + items.at(i).spacingAfter;
    }
    return xs;
}

int rowHeightOf(std::initializer_list<int> heights)
{
    return std::max(heights);
}

// An entry narrower or shorter than its cell sits in the cell's middle.
QRect centredIn(int x, int cellWidth, int rowTop, int rowHeight, const QSize &size)
{
    const int w = std::min(cellWidth, size.width());
    return {x + (cellWidth - w) / 2, rowTop + (rowHeight - size.height()) / 2, w, size.height()};
}

// The height of a one-line plain text label showing `text`.
int labelHeight(const QFont &font, const QString &text)
{
    return TextMeasures::lineBoxHeight(font, text);
}

} // namespace

QFont TaskTileLayout::titleFont()
{
    // Elision and line height are measured with this font, so a title drawn in another one may not
    // fit its rectangle.
    QFont font = KelvraFonts::system(21, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    return font;
}

QFont TaskTileLayout::noteFont()
{
    return KelvraFonts::system(13, QFont::Medium);
}

TaskTileLayout TaskTileLayout::make(const TaskTileContent &content, int width)
{
    TaskTileLayout l;
    const int padding = KitMetrics::tilePadding;
    const int inner = width - 2 * padding;

    // Top row: selection mark, project, room, status at the trailing end.
    const QSize projectHint
        = ChipWidget::sizeFor(InkNameCapsule::contentSizeOf(content.project), std::nullopt);
    const QSize projectMin = ChipWidget::minimumSizeFor(projectHint);
    l.shownStatus = kitText(content.status);
    const QSize statusHint
        = ChipWidget::sizeFor(TaskStatusCapsule::contentSizeOf(l.shownStatus, true), std::nullopt);
    const bool marked = content.selectMark.has_value();
    const int markSide = ProfileSelectMark::side;
    QList<RowItem> top;
    if (marked)
        top.append({markSide, markSide, false, topRowGap});
    top.append({projectMin.width(), projectHint.width(), false, topRowGap});
    top.append({projectStatusRoom, projectStatusRoom, false, 0});
    // This spacer takes the spare width and so pushes the status to the trailing edge. With 300
    // pixels inside the padding, no mark, a project of 100 and a status of 60, it gets 126 and the
    // status starts at 240. The status is found below as the third entry after the project.
    top.append({0, 0, true, 0});
    top.append({statusHint.width(), statusHint.width(), false, 0});
    const QList<int> topSizes = fitRow(top, inner);
    const QList<int> topX = positionsOf(top, topSizes, padding);
    const int topHeight
        = rowHeightOf({marked ? markSide : 0, projectHint.height(), statusHint.height()});
    const int topY = padding;
    int at = 0;
    if (marked) {
        l.selectMark
            = centredIn(topX.at(0), topSizes.at(0), topY, topHeight, QSize(markSide, markSide));
        at = 1;
    }
    l.project = centredIn(topX.at(at), topSizes.at(at), topY, topHeight, projectHint);
    l.status = centredIn(topX.at(at + 3), topSizes.at(at + 3), topY, topHeight, statusHint);

    // Title and note, each on one line across the width.
    const int textLeft = padding + titleLeft;
    const int textWidth = std::max(0, inner - titleLeft);
    const QFont title = titleFont();
    const QFont note = noteFont();
    l.shownTitle = TextMeasures::elidedRight(title, content.title, textWidth);
    l.title
        = QRect(textLeft, topY + topHeight + titleTop, textWidth, labelHeight(title, l.shownTitle));
    // QRect::bottom() is the last pixel row inside the rectangle, hence the 1 to reach the edge
    // below it.
    int titlesBottom = l.title.bottom() + 1;
    if (!content.note.isEmpty()) {
        l.shownNote = TextMeasures::elidedRight(note, content.note, textWidth);
        l.note = QRect(textLeft, titlesBottom + titleNoteGap, textWidth,
                       labelHeight(note, l.shownNote));
        titlesBottom = l.note->bottom() + 1;
    }

    // Bottom row: time, then the person at the trailing end.
    QSize timeHint;
    if (content.time) {
        l.shownTime = kitText(content.time->text);
        l.shownTimeLabel = content.time->label && !content.time->label->isEmpty()
            ? kitText(*content.time->label)
            : QString();
        timeHint = ChipWidget::sizeFor(
            SoftTimeCapsule::contentSizeOf(l.shownTime, l.shownTimeLabel, false), std::nullopt);
    }
    const QSize personHint
        = ChipWidget::sizeFor(PersonNameChip::contentSizeOf(content.person.name), std::nullopt);
    QList<RowItem> bottom;
    if (content.time)
        bottom.append({timeHint.width(), timeHint.width(), false, bottomRowGap});
    bottom.append({0, 0, true, 0});
    bottom.append({personHint.width(), personHint.width(), false, 0});
    const QList<int> bottomSizes = fitRow(bottom, inner);
    const QList<int> bottomX = positionsOf(bottom, bottomSizes, padding);
    // Without a time, `timeHint` is still the default QSize with height -1, so the person's height
    // wins.
    const int bottomHeight = rowHeightOf({timeHint.height(), personHint.height()});
    const int bottomY = KitMetrics::tileHeight - padding - bottomHeight;
    if (content.time)
        l.time = centredIn(bottomX.at(0), bottomSizes.at(0), bottomY, bottomHeight, timeHint);
    const qsizetype personAt = bottom.size() - 1;
    l.person = centredIn(bottomX.at(personAt), bottomSizes.at(personAt), bottomY, bottomHeight,
                         personHint);
    if (!content.person.name.isEmpty()) {
        // The chip's content rectangle is taken at the origin, so the avatar's place is relative
        // to the chip and is shifted by the chip's corner below. Using the fitted size keeps it
        // right for a chip that was cut.
        const QPoint origin = PersonNameChip::avatarOrigin(
            ChipWidget::contentRectOf(QRectF(QPoint(), l.person.size())));
        const int side = int(PersonNameChip::avatarSide);
        l.avatar = QRect(l.person.topLeft() + origin, QSize(side, side));
    }

    const int markRoom = marked ? markSide + topRowGap : 0;
    // Repeats the sum fitRow makes for the top row, so that at this inner width the project just
    // keeps its natural width. A change to that row's entries or gaps has to be made here and in
    // the minimum too.
    const int topHintWidth
        = markRoom + projectHint.width() + topRowGap + projectStatusRoom + statusHint.width();
    const int topMinWidth
        = markRoom + projectMin.width() + topRowGap + projectStatusRoom + statusHint.width();
    const int bottomWidth
        = (content.time ? timeHint.width() + bottomRowGap : 0) + personHint.width();
    const int height = 2 * padding + topHeight + (titlesBottom - (topY + topHeight)) + bottomHeight;
    // The title and the note elide, so they ask for no width beyond their indent.
    l.sizeHint = QSize(2 * padding + std::max({topHintWidth, bottomWidth, titleLeft}), height);
    l.minimumSizeHint
        = QSize(2 * padding + std::max({topMinWidth, bottomWidth, titleLeft}), height);
    return l;
}
