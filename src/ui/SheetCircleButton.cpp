/*
 * Draws a white disc with a rim and a symbol at a fixed size of 36 by 36. The constructor sets
 * size, texts, shadow and cursor; after that only the symbol changes, and a new name just asks for
 * a repaint.
 */
#include "SheetCircleButton.h"

#include "LanguageFollower.h"

#include "KitText.h"
#include "Palette.h"
#include "ShadowCaster.h"
#include "Symbols.h"

#include <QPainter>

SheetCircleButton::SheetCircleButton(const QString &systemName, const QString &label,
                                     QWidget *parent)
    : KitButton(0.86, Motion::iconPressSpring(), parent)
    , m_systemName(systemName)
{
    setFixedSize(36, 36);
    // The lambda keeps its own copy of the label key and looks both texts up anew on each run.
    LanguageFollower::follow(this, [this, label] {
        setAccessibleName(kitText(label));
        setToolTip(kitText(label));
    });
    auto *caster = new ShadowCaster(this, ShadowCaster::Shape::Circle);
    caster->setShadow(QColor::fromRgbF(0, 0, 0, 0.045f), 5, {0, 2});
    caster->setOuterStroke(Palette::withOpacity(Palette::rimWhite(), 0.92));
    setCursor(Qt::PointingHandCursor);
}

void SheetCircleButton::setSystemName(const QString &systemName)
{
    if (m_systemName == systemName)
        return;
    m_systemName = systemName;
    update();
}

void SheetCircleButton::paintButton(QPainter &painter)
{
    const QRectF circle(0, 0, 36, 36);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::surfaceWhite());
    painter.drawEllipse(circle);
    painter.setPen(QPen(Palette::withOpacity(Palette::rimWhite(), 0.92), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    // The symbol's box is centred: 11.5 + 13 + 11.5 = 36.
    Symbols::paint(painter, m_systemName, QRectF(11.5, 11.5, 13, 13), Palette::inkColor(), 1.25);
}
