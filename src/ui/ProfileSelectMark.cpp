/*
 * Draws a row's check circle. The widget holds two flags, and its painting and symbol queries go
 * through the static functions, so a view that paints the mark itself gets the same symbol, colour
 * and inset.
 */
#include "ProfileSelectMark.h"

#include "KitAccessibility.h"
#include "Palette.h"
#include "Symbols.h"

#include <QPainter>

ProfileSelectMark::ProfileSelectMark(bool selected, bool canSelect, QWidget *parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_canSelect(canSelect)
{
    setFixedSize(side, side);
    // Clicks on the circle fall through to the row beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The row carries the meaning.
    KitAccessibility::setHidden(this);
}

void ProfileSelectMark::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void ProfileSelectMark::setCanSelect(bool canSelect)
{
    if (m_canSelect == canSelect)
        return;
    m_canSelect = canSelect;
    update();
}

QString ProfileSelectMark::symbolNameOf(bool selected, bool canSelect)
{
    return selected && canSelect ? QStringLiteral("checkmark.circle.fill")
                                 : QStringLiteral("circle");
}

// The ability to select is tested first: a selected mark that cannot select gets the same 0.22 ink
// as an unselected one, matching the hollow circle from symbolNameOf.
QColor ProfileSelectMark::symbolColorOf(bool selected, bool canSelect)
{
    if (!canSelect)
        return Palette::withOpacity(Palette::inkColor(), 0.22);
    return selected ? Palette::inkColor() : Palette::withOpacity(Palette::inkColor(), 0.35);
}

void ProfileSelectMark::paintMark(QPainter &painter, const QPointF &origin, bool selected,
                                  bool canSelect)
{
    // The 18-point symbol sits 2 points in on each side: 2 + 18 + 2 = 22, the widget's side.
    Symbols::paint(painter, symbolNameOf(selected, canSelect),
                   QRectF(origin + QPointF(2, 2), QSizeF(18, 18)),
                   symbolColorOf(selected, canSelect));
}

QString ProfileSelectMark::symbolName() const
{
    return symbolNameOf(m_selected, m_canSelect);
}

QColor ProfileSelectMark::symbolColor() const
{
    return symbolColorOf(m_selected, m_canSelect);
}

void ProfileSelectMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintMark(p, QPointF(0, 0), m_selected, m_canSelect);
}
