/*
 * Computes the child frames from plain numbers and a measuring callback, without touching a
 * widget. place works out a start and an end position for the wordmark and the slogan and moves
 * linearly between them; the other frames don't depend on progress. sizeThatFits and place share
 * measureColumn, so both see the same column when given the same width.
 */
#include "LoginLayout.h"

#include <algorithm>

namespace {

QRectF topCentred(double midX, double top, const QSizeF &size)
{
    return QRectF(midX - size.width() / 2, top, size.width(), size.height());
}

} // namespace

double LoginLayout::columnWidth(double width)
{
    // Keeps 24 free on narrow pages and stops at 300: a width of 280 gives 256, 390 gives 300, and
    // anything below 24 gives 0.
    return std::min(std::max(width - 24, 0.0), 300.0);
}

LoginLayout::Column LoginLayout::measureColumn(double width, const Measure &measure) const
{
    // Zeroed so that without the welcome the title and slogan heights count as nothing in place.
    Column column {};
    column.width = columnWidth(width);
    column.formHeight = measure(Form, column.width).height();
    if (includesWelcome) {
        column.titleHeight = measure(Title, column.width).height();
        column.sloganHeight = measure(Slogan, column.width).height();
        column.stackHeight = column.titleHeight + subtitleSpacing + column.sloganHeight
            + fieldsSpacing + column.formHeight;
    } else {
        column.stackHeight = column.formHeight;
    }
    return column;
}

QSizeF LoginLayout::sizeThatFits(std::optional<double> proposedWidth, const Measure &measure) const
{
    const double width = proposedWidth.value_or(viewport.width());
    const double bottom = measure(Choices, width).height();
    if (formIsOpen) {
        const Column column = measureColumn(width, measure);
        // place centres the column in its bounds, so the extra 64 leaves at least 32 above and
        // below it.
        return {width,
                std::max({column.stackHeight + 64, bottom + minimumHeroHeight, viewport.height()})};
    }
    return {width, std::max({viewport.height(), bottom + minimumHeroHeight, 0.0})};
}

QList<QRectF> LoginLayout::place(const QRectF &bounds, const Measure &measure) const
{
    QList<QRectF> frames(6);
    const double W = bounds.width();
    const double midX = bounds.center().x();

    const QSizeF choices = measure(Choices, W);
    frames[Choices] = QRectF(midX - choices.width() / 2, bounds.bottom() - choices.height(),
                             choices.width(), choices.height());
    const double available = bounds.height() - choices.height();
    frames[Decor] = QRectF(bounds.left(), bounds.top(), W, std::max(available, 0.0));

    const Column column = measureColumn(W, measure);
    const double top = bounds.center().y() - column.stackHeight / 2;
    frames[Title] = topCentred(midX, top, measure(Title, column.width));
    const double sloganSlot = top + column.titleHeight + subtitleSpacing;
    double formTop = top;
    if (includesWelcome)
        formTop = sloganSlot + column.sloganHeight + fieldsSpacing;
    frames[Form] = topCentred(midX, formTop, measure(Form, column.width));

    // Reduced motion ignores progress and takes the end position that formIsOpen selects.
    double p = progress;
    if (reduceMotion)
        p = formIsOpen ? 1 : 0;

    const double wordmarkStart = std::min(0.52 * W, 190.0);
    const double sloganStart = 0.72 * W;
    const double wordmarkHeight = measure(Wordmark, wordmarkStart).height();
    const double sloganHeight = measure(Slogan, sloganStart).height();
    // Centres the wordmark and slogan block 60% of the way down the space above the choices: with
    // 500 available and a block of 100, it starts 250 below the top.
    const double heroTop
        = bounds.top() + 0.6 * available - (wordmarkHeight + heroSpacing + sloganHeight) / 2;

    const double wordmarkEnd = std::min(wordmarkStart, 120.0);
    // Interpolates the centre, not the left edge. For bounds from 0 to 390 the width shrinks from
    // 190 to 120 while the centre goes from 195 to 390 - 20 - 60 = 310, which leaves 20 at the
    // right.
    const double wordmarkX = midX + (bounds.right() - 20 - wordmarkEnd / 2 - midX) * p;
    const double wordmarkY = heroTop + (bounds.top() + 20 - heroTop) * p;
    const double wordmarkWidth = wordmarkStart + (wordmarkEnd - wordmarkStart) * p;
    frames[Wordmark] = topCentred(wordmarkX, wordmarkY, measure(Wordmark, wordmarkWidth));

    const double sloganRest = heroTop + wordmarkHeight + heroSpacing;
    const double sloganWidth = sloganStart + (column.width - sloganStart) * p;
    frames[Slogan] = topCentred(midX, sloganRest + (sloganSlot - sloganRest) * p,
                                measure(Slogan, sloganWidth));
    return frames;
}
