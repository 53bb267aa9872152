/*
 * Paints a round tick mark and a translated label as one button. The mark follows setAllSelected()
 * alone: a click only emits the base class signal, and the owner then sets the new state.
 */
#include "ProfileSelectAllButton.h"

#include "LanguageFollower.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

ProfileSelectAllButton::ProfileSelectAllButton(QWidget *parent)
    : QAbstractButton(parent)
{
    LanguageFollower::follow(this, [this] {
        setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "全选")));
        setAccessibleName(text());
    });
    setCursor(Qt::PointingHandCursor);
}

void ProfileSelectAllButton::setAllSelected(bool allSelected)
{
    if (m_allSelected == allSelected)
        return;
    m_allSelected = allSelected;
    update();
}

QSize ProfileSelectAllButton::sizeHint() const
{
    const QFontMetricsF m(KelvraFonts::system(13, QFont::Medium));
    // The mark takes 15 points and the gap 6: a label of 26.4 gives 47.4, rounded up to 48, plus 1
    // to spare.
    return {qCeil(15 + 6 + m.horizontalAdvance(text())) + 1, qMax(qCeil(m.height()), 18)};
}

void ProfileSelectAllButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double y = (height() - 15) / 2.0;
    Symbols::paint(
        p, m_allSelected ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"),
        QRectF(0, y, 15, 15),
        m_allSelected ? Palette::inkColor() : Palette::withOpacity(Palette::inkColor(), 0.35));
    p.setFont(KelvraFonts::system(13, QFont::Medium));
    p.setPen(Palette::inkColor());
    // The text starts at 21, the same 15 + 6 that sizeHint() counts.
    p.drawText(QRectF(21, 0, width() - 21, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}
