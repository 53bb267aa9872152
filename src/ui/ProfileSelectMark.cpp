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
    setFixedSize(22, 22);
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

QString ProfileSelectMark::symbolName() const
{
    return m_selected && m_canSelect ? QStringLiteral("checkmark.circle.fill")
                                     : QStringLiteral("circle");
}

QColor ProfileSelectMark::symbolColor() const
{
    if (!m_canSelect)
        return Palette::withOpacity(Palette::inkColor(), 0.22);
    return m_selected ? Palette::inkColor() : Palette::withOpacity(Palette::inkColor(), 0.35);
}

void ProfileSelectMark::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    Symbols::paint(p, symbolName(), QRectF(2, 2, 18, 18), symbolColor());
}
