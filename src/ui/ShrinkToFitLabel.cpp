/*
 * Draws a text at the largest tried font scale that fits the widget's width, and elides or wraps
 * it at the minimum scale when none does. scaleFor() finds the scale and linesFor() breaks the
 * text at it; heightForWidth() and paintEvent() both build on these two, so the height asked for
 * agrees with what is painted. No result is kept, so each call measures again.
 */
#include "ShrinkToFitLabel.h"

#include "TextMeasures.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

ShrinkToFitLabel::ShrinkToFitLabel(const QFont &font, const QColor &color, double minimumScale,
                                   int maximumLines, QWidget *parent)
    : QWidget(parent)
    , m_font(font)
    , m_color(color)
    , m_minimumScale(std::clamp(minimumScale, 0.1, 1.0))
    , m_maximumLines(std::max(1, maximumLines))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // A single line keeps the full-size height from sizeHint() even when its text shrinks; only
    // several lines make the height depend on the width.
    policy.setHeightForWidth(m_maximumLines > 1);
    setSizePolicy(policy);
}

void ShrinkToFitLabel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ShrinkToFitLabel::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void ShrinkToFitLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QFont ShrinkToFitLabel::scaled(const QFont &original, double scale)
{
    QFont font = original;
    // A QFont set in points reports a pixel size of -1, so the scale goes to the unit in use.
    // Pixel sizes are whole numbers: 13 at 0.95 is 12.35 and becomes 12.
    if (original.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(original.pixelSize() * scale))));
    else
        font.setPointSizeF(original.pointSizeF() * scale);
    return font;
}

QFont ShrinkToFitLabel::scaledFont(double scale) const
{
    return scaled(m_font, scale);
}

QFont ShrinkToFitLabel::fittedFont(const QFont &font, const QString &text, double width,
                                   double minimumScale)
{
    const double floor = std::clamp(minimumScale, 0.1, 1.0);
    // Repeated subtraction gathers rounding error, and the 1e-9 keeps the last step from being
    // lost: a floor of 0.8 tries 1, 0.95, 0.9, 0.85 and 0.8.
    for (double scale = 1; scale >= floor - 1e-9; scale -= 0.05) {
        const QFont candidate = scaled(font, scale);
        if (TextMeasures::advance(candidate, text) <= width)
            return candidate;
    }
    // No step fitted, so the result may be wider than `width`. A floor between two steps, such as
    // 0.82, is used here without having been measured.
    return scaled(font, floor);
}

bool ShrinkToFitLabel::fits(const QFont &font, int width) const
{
    if (m_maximumLines == 1)
        return TextMeasures::advance(font, m_text) <= width;
    // One line beyond the limit is asked for, so that a text too long for the limit shows up as
    // too many lines.
    const QStringList lines = TextMeasures::wrappedLines(font, m_text, width, m_maximumLines + 1);
    return lines.size() <= m_maximumLines;
}

double ShrinkToFitLabel::scaleFor(int width) const
{
    if (m_text.isEmpty() || width <= 0)
        return 1;
    for (double scale = 1; scale >= m_minimumScale - 1e-9; scale -= 0.05) {
        if (fits(scaledFont(scale), width))
            return scale;
    }
    return m_minimumScale;
}

QStringList ShrinkToFitLabel::linesFor(int width) const
{
    const QFont font = scaledFont(scaleFor(width));
    if (m_maximumLines == 1)
        return {TextMeasures::elidedRight(font, m_text, std::max(0, width))};
    return TextMeasures::wrappedLines(font, m_text, std::max(0, width), m_maximumLines);
}

QSize ShrinkToFitLabel::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    return {int(std::ceil(TextMeasures::advance(m_font, m_text))),
            int(std::ceil(metrics.height()))};
}

QSize ShrinkToFitLabel::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

int ShrinkToFitLabel::heightForWidth(int width) const
{
    const QFont font = scaledFont(scaleFor(width));
    // An empty text still takes the height of one line.
    const qsizetype lines = std::max<qsizetype>(1, linesFor(width).size());
    return int(
        std::ceil(QFontMetricsF(font).lineSpacing() * (lines - 1) + QFontMetricsF(font).height()));
}

void ShrinkToFitLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = scaledFont(scaleFor(width()));
    p.setFont(font);
    p.setPen(m_color);
    const QStringList lines = linesFor(width());
    const QFontMetricsF metrics(font);
    const double blockHeight
        = metrics.lineSpacing() * std::max<qsizetype>(0, lines.size() - 1) + metrics.height();
    // Without a top or bottom flag the block is centred. A block taller than the widget gives a
    // negative y there and overhangs equally above and below.
    double y = m_alignment & Qt::AlignTop ? 0
        : m_alignment & Qt::AlignBottom   ? height() - blockHeight
                                          : (height() - blockHeight) / 2.0;
    const Qt::Alignment horizontal = m_alignment & Qt::AlignHorizontal_Mask;
    for (const QString &line : lines) {
        p.drawText(QRectF(0, y, width(), metrics.height()), int(horizontal | Qt::AlignVCenter),
                   line);
        y += metrics.lineSpacing();
    }
}
