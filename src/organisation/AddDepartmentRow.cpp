/*
 * Draws a clickable row with a plus sign and a label, and lights it while the pointer is over it.
 * The enter and leave events set one flag and ask for a repaint, and the paint code reads that
 * flag together with the enabled state.
 */
#include "AddDepartmentRow.h"

#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "Palette.h"
#include "Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double addRowRadius = 18;

} // namespace

AddDepartmentRow::AddDepartmentRow(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("addDepartment"));
    setFont(KelvraFonts::system(15, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    KeyboardFocusRing::setOutline(this, addRowRadius);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The text is set in the callback and not once here, so that it can be set again in another
    // language.
    LanguageFollower::follow(this, [this] {
        setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "添加部门")));
        setAccessibleName(text());
    });
}

QSize AddDepartmentRow::sizeHint() const
{
    // The height stays at 60 through the fixed vertical policy, while the width grows with the
    // layout.
    return {200, 36 + 24};
}

void AddDepartmentRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.36);
    // The flag can stay set while the row is disabled under the pointer, so the enabled state is
    // tested as well.
    if (m_hovered && isEnabled()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), addRowRadius, addRowRadius);
        painter.fillPath(shape, Palette::withOpacity(Palette::inkColor(), 0.05));
    }
    // The 18-pixel plus sits centred in a 36-pixel slot that starts at 12, hence the 9. The text
    // starts at 60 and leaves 12 at the right edge, which makes the 72 taken off the width.
    Symbols::paint(painter, QStringLiteral("plus"), QRectF(12 + 9, (height() - 18) / 2.0, 18, 18),
                   Palette::withOpacity(Palette::inkColor(), 0.55));
    painter.setPen(Palette::withOpacity(Palette::inkColor(), 0.72));
    painter.drawText(QRect(12 + 36 + 12, 0, width() - 72, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

void AddDepartmentRow::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
    update();
}

void AddDepartmentRow::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    update();
}
