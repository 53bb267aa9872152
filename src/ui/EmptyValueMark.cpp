/*
 * Shows centred, wrapping text that is at least a given height tall, in a colour worked out at
 * each paint from the surroundings. Measuring and painting share markFont, so the reported height
 * fits the drawn text.
 */
#include "EmptyValueMark.h"

#include "KelvraFonts.h"
#include "KitEnvironment.h"
#include "Palette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

QFont markFont()
{
    return KelvraFonts::system(15, QFont::Medium);
}

} // namespace

EmptyValueMark::EmptyValueMark(const QString &text, double minHeight, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_minHeight(minHeight)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void EmptyValueMark::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void EmptyValueMark::setMinHeight(double minHeight)
{
    if (m_minHeight == minHeight)
        return;
    m_minHeight = minHeight;
    // No repaint is asked for, as the minimum plays no part in painting; if the widget is resized
    // for it, Qt repaints it then.
    updateGeometry();
}

QColor EmptyValueMark::textColor() const
{
    // A dark chip surface settles the colour alone; the appearance counts only on a light one.
    if (KitEnvironment::chipSurface(this) == ChipSurface::Dark)
        return QColor::fromRgbF(1, 1, 1, 0.42f);
    if (KitEnvironment::isDarkAppearance(this))
        return Palette::mutedInkColor();
    return Palette::withOpacity(Palette::inkColor(), 0.28);
}

int EmptyValueMark::heightForWidth(int width) const
{
    const QFontMetricsF metrics(markFont());
    // The width is kept at 1 or more so the rectangle is never empty, and the huge height leaves
    // the wrapped text unbounded. With a minimum of 40, text 18.2 high gives 40 and text 54.3 high
    // gives 55.
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, qMax(1, width), 1e6),
                                               Qt::AlignHCenter | Qt::TextWordWrap, m_text);
    return qMax(int(std::ceil(m_minHeight)), int(std::ceil(bounds.height())));
}

QSize EmptyValueMark::sizeHint() const
{
    const QFontMetricsF metrics(markFont());
    // Rounded up, since a width even a fraction too small would wrap the last word.
    const int w = int(std::ceil(metrics.horizontalAdvance(m_text)));
    return {w, heightForWidth(w)};
}

QSize EmptyValueMark::minimumSizeHint() const
{
    // A width of 0 lets a layout narrow the widget freely; the text then wraps and heightForWidth
    // asks for more height.
    return {0, int(std::ceil(m_minHeight))};
}

void EmptyValueMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(markFont());
    p.setPen(textColor());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_text);
}

void EmptyValueMark::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}
