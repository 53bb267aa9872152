/*
 * Draws a looked-up text wrapped into a column of fixed width, with a height that follows the
 * number of lines. shownLines feeds both heightForWidth and paintEvent, and both step by the same
 * font's line spacing, so the height asked for matches what is drawn.
 */
#include "DetailRowLabel.h"

#include "LanguageFollower.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "TextMeasures.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr int maximumLines = 2;

} // namespace

DetailRowLabel::DetailRowLabel(const QString &key, QWidget *parent)
    : QWidget(parent)
    , m_text(kitText(key))
{
    // The key is captured because the widget itself keeps only the looked-up text. Another
    // language may wrap into a different number of lines, hence the new geometry.
    LanguageFollower::follow(this, [this, key] {
        m_text = kitText(key);
        setAccessibleName(m_text);
        updateGeometry();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Clicks on the label go to the row beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

const QFont &DetailRowLabel::detailValueFont()
{
    static const QFont font = KelvraFonts::system(13);
    return font;
}

QFont DetailRowLabel::labelFont()
{
    return KelvraFonts::system(12);
}

QStringList DetailRowLabel::shownLines() const
{
    return TextMeasures::wrappedLines(labelFont(), m_text, labelWidth, maximumLines);
}

// The width is ignored because the text wraps at labelWidth whatever the widget gets. Empty text
// still takes one line. Rounding comes after the multiplication: at a spacing of 14.5, one line
// gives 15 and two give 29.
int DetailRowLabel::heightForWidth(int) const
{
    const QFontMetricsF metrics(labelFont());
    const qsizetype lines = qMax<qsizetype>(1, shownLines().size());
    return int(std::ceil(lines * metrics.lineSpacing()));
}

QSize DetailRowLabel::sizeHint() const
{
    return {labelWidth + trailingPadding, heightForWidth(labelWidth + trailingPadding)};
}

void DetailRowLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(labelFont());
    // The platform's secondary foreground: the ink at half strength.
    p.setPen(Palette::withOpacity(Palette::inkColor(), 0.5));
    const QFontMetricsF metrics(labelFont());
    double y = 0;
    for (const QString &line : shownLines()) {
        p.drawText(QRectF(0, y, labelWidth, metrics.lineSpacing()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += metrics.lineSpacing();
    }
}
