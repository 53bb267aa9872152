#include "TaskAddSubtaskButton.h"

#include "KelvraFonts.h"
#include "Localizer.h"
#include "Palette.h"
#include "Symbols.h"

#include <QPainter>

namespace {

constexpr int symbolSide = 22;
constexpr int gap = 12;

} // namespace

TaskAddSubtaskButton::TaskAddSubtaskButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setText(Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "添加"))));
    setAccessibleName(text());
    setFont(KelvraFonts::system(15, QFont::Medium));
    setMinimumHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize TaskAddSubtaskButton::sizeHint() const
{
    return QSize(symbolSide + gap + fontMetrics().horizontalAdvance(text()), 48);
}

void TaskAddSubtaskButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.36);
    const QRectF symbol(0, (height() - symbolSide) / 2.0, symbolSide, symbolSide);
    Symbols::paint(p, QStringLiteral("plus.circle.fill"), symbol,
                   Palette::withOpacity(Palette::inkColor(), 0.28));
    p.setPen(Palette::withOpacity(Palette::inkColor(), 0.46));
    p.drawText(QRectF(symbolSide + gap, 0, width() - symbolSide - gap, height()),
               Qt::AlignLeft | Qt::AlignVCenter, text());
}
