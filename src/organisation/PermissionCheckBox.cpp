/*
 * Draws a square mark with its caption and keeps two flags set from outside, marked and faded. The
 * mark is separate from the checked state of `QAbstractButton`: a click emits `clicked` but
 * changes nothing here until the owner calls `setMarked`. Texts go through `applyTexts`, both on a
 * language change and on a change of the mark.
 */
#include "PermissionCheckBox.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "Palette.h"
#include "Symbols.h"

#include <QPainter>

namespace {

constexpr int boxMarkSide = 16;
constexpr int boxMarkGap = 4;
constexpr int boxMinimumHeight = 44;

} // namespace

PermissionCheckBox::PermissionCheckBox(const PermissionBox &box, QWidget *parent)
    : QAbstractButton(parent)
    , m_box(box)
{
    setObjectName(box.identifier());
    setFont(KelvraFonts::system(13, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    // The accessibility label is the caption as written.
    setAccessibleName(box.caption());
    LanguageFollower::follow(this, [this] { applyTexts(); });
}

// The description depends on the mark and the caption on the language, so both are set together.
// The size hint is measured from the text, hence `updateGeometry`: without it a layout would keep
// the width of the old caption.
void PermissionCheckBox::applyTexts()
{
    setText(kitText(m_box.caption()));
    setAccessibleDescription(m_marked ? kitText(QT_TRANSLATE_NOOP("Kelvra", "已选"))
                                      : kitText(QT_TRANSLATE_NOOP("Kelvra", "未选")));
    updateGeometry();
    update();
}

void PermissionCheckBox::setMarked(bool marked)
{
    if (m_marked == marked)
        return;
    m_marked = marked;
    applyTexts();
}

void PermissionCheckBox::setFaded(bool faded)
{
    if (m_faded == faded)
        return;
    m_faded = faded;
    update();
}

QSize PermissionCheckBox::sizeHint() const
{
    // The 2 is spare room after the text, so that a caption exactly as wide as measured is not
    // cut.
    return {boxMarkSide + boxMarkGap + fontMetrics().horizontalAdvance(text()) + 2,
            boxMinimumHeight};
}

void PermissionCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Fading takes precedence over the disabled look: a faded box is drawn at 0.35 whether enabled
    // or not, any other disabled box at 0.5.
    double opacity = m_faded ? 0.35 : 1.0;
    if (!isEnabled() && !m_faded)
        opacity = 0.5;
    painter.setOpacity(opacity);
    const QColor color = m_marked ? Palette::inkColor() : Palette::mutedInkColor();
    Symbols::paint(painter,
                   m_marked ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
                   QRectF(0, (height() - boxMarkSide) / 2.0, boxMarkSide, boxMarkSide), color);
    painter.setPen(color);
    painter.drawText(
        QRect(boxMarkSide + boxMarkGap, 0, width() - boxMarkSide - boxMarkGap, height()),
        Qt::AlignLeft | Qt::AlignVCenter, text());
}
