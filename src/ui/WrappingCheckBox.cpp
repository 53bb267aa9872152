/*
 * Measures and paints a check box with a wrapping label, while QCheckBox keeps the state and
 * handles the clicks. textRect measures with the flags, font and left edge that paintEvent draws
 * with, so the height reported to the layout fits the lines drawn. Both size hints take their
 * height from heightForWidth.
 */
#include "WrappingCheckBox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace {
constexpr Qt::Alignment textAlignment = Qt::AlignLeft | Qt::AlignTop;
constexpr int textFlags = Qt::TextWordWrap | Qt::TextHideMnemonic;
} // namespace

WrappingCheckBox::WrappingCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::textLeft() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this)
        + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

QRect WrappingCheckBox::textRect(int width) const
{
    // The rectangle is tall enough to let the width alone decide the wrapping; that width stays at
    // least 1 when the widget is narrower than the box.
    const int left = textLeft();
    return fontMetrics().boundingRect(QRect(left, 0, std::max(1, width - left), 100000),
                                      int(textAlignment) | textFlags, text());
}

int WrappingCheckBox::heightForWidth(int width) const
{
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // An empty label still gets the height of the box or of one line, whichever is larger.
    return std::max({indicator, fontMetrics().height(), textRect(width).height()});
}

QSize WrappingCheckBox::sizeHint() const
{
    // One line where the row has room for it.
    const int width = textLeft() + fontMetrics().horizontalAdvance(text()) + 1;
    return {width, heightForWidth(width)};
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    // The box and a few characters: the label wraps instead of widening its row.
    const int width = textLeft() + 8 * fontMetrics().averageCharWidth();
    return {width, heightForWidth(width)};
}

bool WrappingCheckBox::hitButton(const QPoint &pos) const
{
    // Takes the whole rectangle, so clicks on wrapped lines and the space beside them count too.
    return rect().contains(pos);
}

void WrappingCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The box sits beside the first line.
    const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int line = fontMetrics().height();
    // A 16-pixel box on a 20-pixel line starts at y 2; a box taller than the line starts at 0.
    option.rect = QRect(0, std::max(0, (line - side) / 2), side, side);
    // The style draws just the box, in the state initStyleOption filled in; the label is drawn
    // separately so that it can wrap.
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.setFont(font());
    const QRect area(textLeft(), 0, std::max(1, width() - textLeft()), height());
    painter.drawText(area, int(textAlignment) | textFlags, text());
}
