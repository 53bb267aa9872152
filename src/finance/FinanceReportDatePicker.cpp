/*
 * Draws the capsule button that shows the current report period. setLabel() keeps the text in the
 * base button, and sizeHint() and paintEvent() both lay it out from the constants below, so a
 * change to the font, padding, gap or chevron has to reach both. Presses go out through the base
 * class's signals; the button holds no state about the calendar.
 */
#include "FinanceReportDatePicker.h"

#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitText.h"
#include "PaintBands.h"
#include "Palette.h"
#include "ShapePaths.h"
#include "Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int pickerHeight = 40;
constexpr int pickerPadding = 14;
constexpr int pickerGap = 8;
constexpr int pickerChevron = 11;
constexpr int pickerShadowRoom = 8;

} // namespace

FinanceReportDatePicker::FinanceReportDatePicker(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("financeReportDatePicker"));
    setCursor(Qt::PointingHandCursor);
    KeyboardFocusRing::setOutline(this, KeyboardFocusRing::capsuleRadius, pickerShadowRoom);
    setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "财务日期筛选")));
}

// The label decides the width, so a new one needs updateGeometry() for the layout as well as a
// repaint.
void FinanceReportDatePicker::setLabel(const QString &label)
{
    if (text() == label)
        return;
    setText(label);
    setAccessibleDescription(label);
    updateGeometry();
    update();
}

QSize FinanceReportDatePicker::sizeHint() const
{
    const QFontMetricsF metrics(KelvraFonts::system(13, QFont::Medium));
    // A text 60.2 wide gives 61 + 28 + 8 + 11 + 16 = 124, and paintEvent() leaves exactly those 61
    // for it. Rounding down would cut into the last letter.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2 * pickerPadding + pickerGap
                + pickerChevron + 2 * pickerShadowRoom,
            pickerHeight + 2 * pickerShadowRoom};
}

void FinanceReportDatePicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(pickerShadowRoom, pickerShadowRoom,
                                                   -pickerShadowRoom, -pickerShadowRoom);
    const QPainterPath shape = ShapePaths::capsule(capsule);
    // The shadow is the same capsule moved down by 4, which stays within the room of 8 around it.
    // It has to be painted first to lie underneath.
    PaintBands::fillPath(p, shape.translated(0, 4), QColor::fromRgbF(0, 0, 0, 0.055));
    PaintBands::fillPath(p, shape, Palette::withOpacity(Palette::surfaceWhite(), 0.78));
    p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    PaintBands::drawPath(p, shape);
    const QFont font = KelvraFonts::system(13, QFont::Medium);
    p.setFont(font);
    p.setPen(Palette::inkColor());
    const QRectF textRect
        = capsule.adjusted(pickerPadding, 0, -(pickerPadding + pickerGap + pickerChevron), 0);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
    const QRectF chevron(capsule.right() - pickerPadding - pickerChevron,
                         capsule.center().y() - pickerChevron / 2.0, pickerChevron, pickerChevron);
    Symbols::paint(p, QStringLiteral("chevron.down"), chevron, Palette::inkColor(), 1.1);
}
