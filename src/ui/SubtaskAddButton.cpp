/*
 * Paints a plus symbol and a text beside it, starting at the left edge, with the button's text set
 * from a callback handed to LanguageFollower.
 */
#include "SubtaskAddButton.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "Palette.h"
#include "Symbols.h"

#include <QPainter>

SubtaskAddButton::SubtaskAddButton(QWidget *parent)
    : QAbstractButton(parent)
{
    LanguageFollower::follow(this, [this] {
        setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "添加")));
        setAccessibleName(text());
        // The size hint depends on the text's width, so layouts must be told when the text
        // changes.
        updateGeometry();
    });
    setFont(KelvraFonts::system(15, QFont::Medium));
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize SubtaskAddButton::sizeHint() const
{
    return QSize(symbolSide + symbolGap + fontMetrics().horizontalAdvance(text()), 48);
}

void SubtaskAddButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // This opacity multiplies with the alpha of the colours below: a disabled symbol is drawn at
    // 0.36 * 0.28, about 0.1.
    p.setOpacity(isEnabled() ? 1.0 : 0.36);
    const QRectF symbol(0, (height() - symbolSide) / 2.0, symbolSide, symbolSide);
    Symbols::paint(p, QStringLiteral("plus.circle.fill"), symbol,
                   Palette::withOpacity(Palette::inkColor(), 0.28));
    p.setPen(Palette::withOpacity(Palette::inkColor(), 0.46));
    // The text starts at 22 + 12 = 34, the same offset sizeHint() counts.
    p.drawText(QRectF(symbolSide + symbolGap, 0, width() - symbolSide - symbolGap, height()),
               Qt::AlignLeft | Qt::AlignVCenter, text());
}
