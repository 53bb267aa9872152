/*
 * Measures and paints a clock symbol followed by a text, with an optional label before the text or
 * above it. The static size and paint functions take texts that are already looked up and share
 * the same fonts and gaps, so a view can use them without a widget. The widget's own overrides
 * look up the stored keys on each call and hand over to those functions. Each setter compares
 * first and calls contentChanged() only when its value differs.
 */
#include "SoftTimeCapsule.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "Symbols.h"
#include "TextMeasures.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double symbolSide = 12;

QFont textFont()
{
    return KelvraFonts::system(11, QFont::Medium);
}

QFont labelFont()
{
    return KelvraFonts::system(11, QFont::DemiBold);
}

} // namespace

SoftTimeCapsule::SoftTimeCapsule(const QString &text, const std::optional<QString> &label,
                                 bool stacked, QWidget *parent)
    : ChipWidget(parent)
    , m_text(text)
    , m_label(label)
    , m_stacked(stacked)
{
    // Layouts keep the hinted width, and may make the capsule lower than its hint but not taller.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
}

void SoftTimeCapsule::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    contentChanged();
}

void SoftTimeCapsule::setLabel(const std::optional<QString> &label)
{
    if (m_label == label)
        return;
    m_label = label;
    contentChanged();
}

void SoftTimeCapsule::setStacked(bool stacked)
{
    if (m_stacked == stacked)
        return;
    m_stacked = stacked;
    contentChanged();
}

bool SoftTimeCapsule::showsTwoLines() const
{
    // The optional is tested before it is dereferenced. A label that is set but empty counts as no
    // label.
    return m_stacked && m_label && !m_label->isEmpty();
}

QColor SoftTimeCapsule::textColorOn(ChipSurface surface)
{
    // Any surface other than Dark takes the ink colour.
    return surface == ChipSurface::Dark ? QColor::fromRgbF(1, 1, 1, 0.72f)
                                        : Palette::withOpacity(Palette::inkColor(), 0.62);
}

QColor SoftTimeCapsule::textColor() const
{
    return textColorOn(surface());
}

// The 6 wide gaps here must match those in paintContentOf(). With a text 30 wide and a label 20
// wide, the stacked width is 12 + 6 + 30 = 48 and the single line is 12 + 6 + 30 + 6 + 20 = 74.
QSizeF SoftTimeCapsule::contentSizeOf(const QString &shownText, const QString &shownLabel,
                                      bool stacked)
{
    const QFontMetricsF text(textFont());
    const QFontMetricsF label(labelFont());
    const bool hasLabel = !shownLabel.isEmpty();
    if (stacked && hasLabel) {
        const double w = qMax(TextMeasures::advance(textFont(), shownText),
                              TextMeasures::advance(labelFont(), shownLabel));
        return {symbolSide + 6 + w, label.height() + 1 + text.height()};
    }
    double w = TextMeasures::advance(textFont(), shownText);
    if (hasLabel)
        w += TextMeasures::advance(labelFont(), shownLabel) + 6;
    // The height does not fall below the symbol's side, so a low font cannot cut the clock.
    return {symbolSide + 6 + w, qMax(text.height(), symbolSide)};
}

// Only the height of contentSizeOf() is used here; the width is whatever contentRect offers. The
// painter's pen and font are left changed, so a caller that goes on drawing sets its own.
void SoftTimeCapsule::paintContentOf(QPainter &painter, const QRectF &contentRect,
                                     const QString &shownText, const QString &shownLabel,
                                     bool stacked, const QColor &color)
{
    const QFontMetricsF text(textFont());
    const QFontMetricsF label(labelFont());
    const QSizeF size = contentSizeOf(shownText, shownLabel, stacked);
    // Centred as a block; the row is top-aligned when stacked.
    const QRectF block(contentRect.left(), contentRect.center().y() - size.height() / 2,
                       contentRect.width(), size.height());
    // When stacked, the symbol is centred on the label's row, not on the whole block: a label row
    // 14 high puts it 1 below the block's top.
    const double symbolTop = stacked ? block.top() + (label.height() - symbolSide) / 2
                                     : block.center().y() - symbolSide / 2;
    Symbols::paint(painter, QStringLiteral("clock"),
                   QRectF(block.left(), symbolTop, symbolSide, symbolSide), color);
    double x = block.left() + symbolSide + 6;
    painter.setPen(color);
    const bool hasLabel = !shownLabel.isEmpty();
    if (stacked && hasLabel) {
        painter.setFont(labelFont());
        painter.drawText(QRectF(x, block.top(), block.right() - x, label.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, shownLabel);
        painter.setFont(textFont());
        // The extra 0.5 lets a text that was given exactly its measured width stay whole when the
        // subtraction comes out a fraction short.
        painter.drawText(
            QRectF(x, block.top() + label.height() + 1, block.right() - x, text.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            TextMeasures::elidedRight(textFont(), shownText, block.right() - x + 0.5));
        return;
    }
    // Stacked without a label also comes here, and its single line then starts at the block's top.
    const QRectF line(x, stacked ? block.top() : block.center().y() - text.height() / 2,
                      block.right() - x, text.height());
    if (hasLabel) {
        painter.setFont(labelFont());
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, shownLabel);
        // The line rectangle keeps the old x for the label; the text's own rectangle below is
        // built from the moved x.
        x += TextMeasures::advance(labelFont(), shownLabel) + 6;
    }
    // Cut with an ellipsis where the capsule is given less than its width (a card's bottom row
    // beside its status), rather than cut through a character.
    painter.setFont(textFont());
    painter.drawText(QRectF(x, line.top(), block.right() - x, line.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     TextMeasures::elidedRight(textFont(), shownText, block.right() - x + 0.5));
}

QSizeF SoftTimeCapsule::contentSize() const
{
    // A label that is not set becomes an empty string, which contentSizeOf() treats as no label.
    return contentSizeOf(kitText(m_text), m_label ? kitText(*m_label) : QString(), m_stacked);
}

void SoftTimeCapsule::paintContent(QPainter &painter, const QRectF &contentRect)
{
    paintContentOf(painter, contentRect, kitText(m_text), m_label ? kitText(*m_label) : QString(),
                   m_stacked, textColor());
}
