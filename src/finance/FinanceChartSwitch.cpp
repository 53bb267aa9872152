/*
 * Paints a checkable button as a label at the left with a pill-shaped track and knob at the right.
 * Clicks, toggling and the repaint after them come from QAbstractButton. sizeHint and paintEvent
 * both rely on the track width and gap, so the two must change together.
 */
#include "FinanceChartSwitch.h"

#include "KelvraFonts.h"
#include "Palette.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int trackWidth = 26;
constexpr int trackHeight = 15;
constexpr int gap = 6;

} // namespace

FinanceChartSwitch::FinanceChartSwitch(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFont(KelvraFonts::system(13, QFont::Medium));
}

QSize FinanceChartSwitch::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + gap + trackWidth, std::max(20, metrics.height())};
}

void FinanceChartSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The text gets what the track and gap leave over.
    const int textWidth = width() - gap - trackWidth;
    p.setPen(Palette::mutedInkColor());
    p.drawText(QRect(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    const QRectF track(width() - trackWidth, (height() - trackHeight) / 2.0, trackWidth,
                       trackHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? QColor::fromRgbF(26 / 255.0, 127 / 255.0, 1.0)
                           : Palette::withOpacity(Palette::inkColor(), 0.15));
    p.drawRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);
    const double knob = trackHeight - 3;
    // The knob is 12 wide with a margin of 1.5, so in the 26-wide track it starts at 1.5 when off
    // and 12.5 when on.
    const double x = isChecked() ? track.right() - 1.5 - knob : track.left() + 1.5;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 1.5, knob, knob));
}
