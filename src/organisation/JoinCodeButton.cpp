/*
 * Draws a capsule button that shows a caption and, to its right, a code that can change. The
 * caption is the button's own text and the code is held in m_code; either change ends in
 * setCodeText, which renews the accessible name, the layout and the picture. The size hint and the
 * painting measure with the same fonts and paddings, so they have to be changed together.
 */
#include "JoinCodeButton.h"

#include "KelvraFonts.h"
#include "KeyboardFocusRing.h"
#include "KitLocale.h"
#include "KitText.h"
#include "LanguageFollower.h"
#include "Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int codeHorizontalPadding = 10;
constexpr int codeVerticalPadding = 7;
constexpr int codeSpacing = 6;

} // namespace

JoinCodeButton::JoinCodeButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("joinCode"));
    setCursor(Qt::PointingHandCursor);
    KeyboardFocusRing::setOutline(this, KeyboardFocusRing::capsuleRadius);
    // The code goes back through setCodeText unchanged because the accessible name contains the
    // translated caption and the width depends on it.
    LanguageFollower::follow(this, [this] {
        setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "组织码")));
        setCodeText(m_code);
    });
}

void JoinCodeButton::setCodeText(const QString &text)
{
    m_code = text;
    setAccessibleName(
        KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "组织码 %@")), {text}));
    updateGeometry();
    update();
}

QSize JoinCodeButton::sizeHint() const
{
    const QFontMetrics strong(KelvraFonts::system(11, QFont::DemiBold));
    const QFontMetrics plain(KelvraFonts::system(11, QFont::Medium));
    // A caption 40 wide and a code 50 wide give 20 + 40 + 6 + 50 + 2 = 118.
    return {2 * codeHorizontalPadding + strong.horizontalAdvance(text()) + codeSpacing
                + plain.horizontalAdvance(m_code) + 2,
            2 * codeVerticalPadding + std::max(strong.height(), plain.height())};
}

void JoinCodeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1.0 : 0.6);
    // The extra pixel at the bottom holds the shadow: in a height of 30 the capsule ends at 28 and
    // its shadow, moved by 1.5, at 29.5.
    const QRectF shape = QRectF(rect()).adjusted(1, 1, -1, -2);
    QPainterPath capsule;
    capsule.addRoundedRect(shape, shape.height() / 2, shape.height() / 2);
    painter.fillPath(capsule.translated(0, 1.5), QColor(0, 0, 0, 14));
    painter.fillPath(capsule, Palette::withOpacity(Palette::surfaceWhite(), 0.78));
    painter.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    painter.drawPath(capsule);
    painter.setPen(Palette::mutedInkColor());
    const QFont strong = KelvraFonts::system(11, QFont::DemiBold);
    painter.setFont(strong);
    const int titleWidth = QFontMetrics(strong).horizontalAdvance(text());
    painter.drawText(QRectF(shape.left() + codeHorizontalPadding - 1, shape.top(), titleWidth + 1,
                            shape.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.setFont(KelvraFonts::system(11, QFont::Medium));
    painter.drawText(QRectF(shape.left() + codeHorizontalPadding + titleWidth + codeSpacing,
                            shape.top(), shape.width(), shape.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_code);
}
