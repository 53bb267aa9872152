/*
 * Paints a capsule button whose title and spinner are laid out by m_busyRow. The row also holds
 * the working state, so there is no second flag to keep in step. The row must be placed again
 * whenever the title or the size changes.
 */
#include "AuthPrimaryButton.h"

#include "KeyboardFocusRing.h"
#include "LanguageFollower.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Shared by placing and drawing, so the label is measured in the font it is painted with.
QFont titleFont()
{
    return KelvraFonts::system(17, QFont::DemiBold);
}

} // namespace

AuthPrimaryButton::AuthPrimaryButton(const QString &titleKey, QWidget *parent)
    : KitButton(0.97, Motion::pressEaseOut(), parent)
    , m_busyRow(this, Qt::white)
{
    m_busyRow.makeSpinner();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    KeyboardFocusRing::setOutline(this, KeyboardFocusRing::capsuleRadius);
    LanguageFollower::follow(this, [this, titleKey] {
        // Emptying m_title gets past the early return in setTitleKey. The constructor's key serves
        // until another has been set; from then on the latest one is translated.
        m_title.clear();
        setTitleKey(m_titleKey.isNull() ? titleKey : m_titleKey);
    });
}

void AuthPrimaryButton::setTitleKey(const QString &titleKey)
{
    // Stored before the early return: two keys may read the same in one language and differ in the
    // next.
    m_titleKey = titleKey;
    const QString title = kitText(titleKey);
    if (title == m_title)
        return;
    m_title = title;
    setText(title);
    setAccessibleName(title);
    m_busyRow.place(titleFont(), m_title);
    update();
}

void AuthPrimaryButton::setWorking(bool working)
{
    if (working == isWorking())
        return;
    m_busyRow.setBusy(working, titleFont(), m_title);
    update();
}

QSize AuthPrimaryButton::sizeHint() const
{
    return {300, 52};
}

QSize AuthPrimaryButton::minimumSizeHint() const
{
    return {120, 52};
}

void AuthPrimaryButton::resizeEvent(QResizeEvent *event)
{
    KitButton::resizeEvent(event);
    m_busyRow.place(titleFont(), m_title);
}

void AuthPrimaryButton::paintButton(QPainter &painter)
{
    const QRectF box = QRectF(rect());
    QPainterPath capsule;
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    QColor fill = Palette::inkFillColor();
    // Only the capsule fades; the pen set below stays fully white.
    if (isWorking())
        fill = Palette::withOpacity(fill, 0.28);
    painter.fillPath(capsule, fill);
    painter.setPen(Qt::white);
    m_busyRow.drawLabel(painter, box, titleFont(), m_title);
}
