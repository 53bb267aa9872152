#include "InkNameCapsule.h"

#include "KelvraFonts.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "ShapePaths.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

QFont capsuleFont()
{
    return KelvraFonts::system(11, QFont::Bold);
}

} // namespace

InkNameCapsule::InkNameCapsule(const QString &text, std::optional<double> height, QWidget *parent)
    : ChipWidget(parent)
    , m_text(text)
{
    setChipHeight(height);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void InkNameCapsule::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    setAccessibleName(text);
    contentChanged();
}

QSizeF InkNameCapsule::contentSize() const
{
    const QFontMetricsF m(capsuleFont());
    return {m.horizontalAdvance(m_text), m.height()};
}

void InkNameCapsule::paintContent(QPainter &painter, const QRectF &contentRect)
{
    painter.setFont(capsuleFont());
    painter.setPen(Qt::white);
    const QFontMetricsF m(capsuleFont());
    // One line; cut with an ellipsis when the capsule is narrower than the name.
    painter.drawText(contentRect, Qt::AlignCenter,
                     m.elidedText(m_text, Qt::ElideRight, contentRect.width() + 0.5));
}

void InkNameCapsule::paintChrome(QPainter &painter, const QRectF &rect)
{
    painter.fillPath(ShapePaths::capsule(rect),
                     Palette::withOpacity(Palette::inkFillColor(), 0.92));
}

void InkNameCapsule::paintChromeOverlay(QPainter &painter, const QRectF &rect)
{
    painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ShapePaths::capsule(rect));
}

void InkNameCapsule::configureShadow(ShadowCaster *caster)
{
    caster->setOuterStroke(QColor::fromRgbF(1, 1, 1, 0.18f));
    caster->setShadow(QColor::fromRgbF(0, 0, 0, 0.035f), 3, {0, 1.5});
}
