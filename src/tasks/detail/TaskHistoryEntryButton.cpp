/*
 * Paints a capsule button with a symbol and a label. sizeHint and paintEvent use the same
 * paddings, gap and symbolSide, so a change to one has to be matched in the other.
 */
#include "TaskHistoryEntryButton.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "Palette.h"
#include "ShapePaths.h"
#include "Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

TaskHistoryEntryButton::TaskHistoryEntryButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFont(KelvraFonts::system(12));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The size depends on the text, so a new label needs updateGeometry for the layout to ask for
    // sizeHint again.
    LanguageFollower::follow(this, [this] {
        setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "查看操作历史")));
        setAccessibleName(text());
        updateGeometry();
    });
}

int TaskHistoryEntryButton::symbolSide() const
{
    // The symbol stands as tall as the text's capitals and a quarter more, as a label's does.
    return qRound(QFontMetricsF(font()).capHeight() * 1.25);
}

QSize TaskHistoryEntryButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {qCeil(symbolSide() + symbolGap + metrics.horizontalAdvance(text()))
                + 2 * horizontalPadding,
            qCeil(metrics.height()) + 2 * verticalPadding};
}

void TaskHistoryEntryButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before the first drawing call, so a disabled button fades as a whole, capsule included.
    p.setOpacity(isEnabled() ? 1.0 : 0.35);
    p.fillPath(ShapePaths::capsule(QRectF(rect())),
               Palette::withOpacity(Palette::inkColor(), 0.055));
    const QColor ink = Palette::withOpacity(Palette::inkColor(), 0.6);
    const QRectF content = QRectF(rect()).adjusted(horizontalPadding, verticalPadding,
                                                   -horizontalPadding, -verticalPadding);
    const int side = symbolSide();
    Symbols::paint(p, QStringLiteral("person"),
                   QRectF(content.left(), content.center().y() - side / 2.0, side, side), ink);
    p.setFont(font());
    p.setPen(ink);
    p.drawText(content.adjusted(side + symbolGap, 0, 0, 0),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
