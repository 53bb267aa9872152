/*
 * Draws a fixed-size tab from two flags, chosen and hovered. The chosen flag comes in through the
 * constructor or setOn(), which also updates the shadow, and the hover flag follows the enter and
 * leave events. A click alters neither, so the owner answers clicked() by calling setOn().
 */
#include "MacFilterTab.h"

#include "KelvraFonts.h"
#include "PaintBands.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "ShapePaths.h"
#include "ShrinkToFitLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

MacFilterTab::MacFilterTab(const QString &title, bool isOn, QWidget *parent)
    : QAbstractButton(parent)
    , m_on(isOn)
{
    setText(title);
    // Keeps the whole title for assistive tools even when the drawn one is cut.
    setAccessibleName(title);
    setFixedSize(48, 29);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    m_shadow = new ShadowCaster(this, ShadowCaster::Shape::Capsule);
    // Needs m_shadow to exist and m_on to be set; a tab built as chosen thus starts out flat.
    applyShadow();
}

void MacFilterTab::applyShadow()
{
    // An idle tab lifts off the page a little; a chosen one lies flat.
    if (m_on)
        m_shadow->clearShadow();
    else
        m_shadow->setShadow(QColor::fromRgbF(0, 0, 0, 0.035), 3, QPointF(0, 1.5));
}

void MacFilterTab::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    applyShadow();
    update();
}

void MacFilterTab::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void MacFilterTab::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}

void MacFilterTab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side gives a 47 × 28 shape, so the 1-wide outline covers whole
    // pixels and stays inside the 48 × 29 widget.
    const QPainterPath shape = ShapePaths::capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (m_on) {
        PaintBands::fillPath(p, shape, Palette::inkFillColor());
    } else {
        PaintBands::fillPath(p, shape, Palette::withOpacity(Palette::surfaceWhite(), 0.78));
        // The pointer over an idle tab lays an ink wash on it.
        if (m_hovered)
            PaintBands::fillPath(p, shape, Palette::withOpacity(Palette::inkColor(), 0.08));
        p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
        PaintBands::drawPath(p, shape);
    }
    // A long title shrinks to 0.72 of its size before it is cut.
    const double room = width() - 6;
    // The room is 48 − 6 = 42. The font goes no lower than 11 × 0.72 = 7.92, and a title still
    // wider than 42 then gets an ellipsis from elidedText().
    const QFont font
        = ShrinkToFitLabel::fittedFont(KelvraFonts::system(11, QFont::Bold), text(), room, 0.72);
    p.setFont(font);
    p.setPen(m_on ? QColor(Qt::white) : Palette::withOpacity(Palette::inkColor(), 0.62));
    p.drawText(rect(), Qt::AlignCenter, QFontMetricsF(font).elidedText(text(), Qt::ElideRight, room));
}
