/*
 * Draws a light and a text in a capsule sized to that text. sizeHint() and paintEvent() repeat the
 * same paddings and use the same font, so a change to one needs the same change in the other or
 * the text no longer fits.
 */
#include "StatusChip.h"

#include "IndicatorLight.h"
#include "KelvraFonts.h"
#include "PaintBands.h"
#include "Palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

QFont chipFont()
{
    return KelvraFonts::system(10, QFont::DemiBold);
}

} // namespace

StatusChip::StatusChip(const QColor &color, const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_text(text)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void StatusChip::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(text);
    // The fixed size policy takes its size from sizeHint(), which depends on the text. The repaint
    // is asked for separately, as a new text of equal width causes no resize.
    updateGeometry();
    update();
}

QSize StatusChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    // Padding, light, gap, text, padding: a text 40 wide gives 77, and 85 with the shadow's room.
    const double width = 9 + 14 + 5 + metrics.horizontalAdvance(m_text) + 9;
    const double height = 6 + std::max(14.0, metrics.height()) + 6;
    // Room for the capsule's shadow.
    return QSize(int(std::ceil(width)) + 8, int(std::ceil(height)) + 16);
}

void StatusChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // These insets take back the 8 and 16 added in sizeHint(); the bottom one is larger because
    // the shadow falls 4 lower.
    const QRectF capsule = QRectF(rect()).adjusted(4, 6, -4, -10);
    const double radius = capsule.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(capsule, radius, radius);
    PaintBands::fillPath(painter, shape.translated(0, 4), QColor(0, 0, 0, 10));
    PaintBands::fillPath(painter, shape, Palette::withOpacity(Palette::surfaceWhite(), 0.78));
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    PaintBands::drawPath(painter, shape);

    const QPointF lightCentre(capsule.left() + 9 + 7, capsule.center().y());
    IndicatorLight::paint(painter, lightCentre, m_color, true, 11 * 0.82);
    painter.setFont(chipFont());
    painter.setPen(Palette::withOpacity(Palette::inkColor(), 0.78));
    const QRectF textRect(capsule.left() + 9 + 14 + 5, capsule.top(),
                          capsule.width() - 9 - 14 - 5 - 9, capsule.height());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, m_text);
}
