/*
 * Shows a person as an avatar followed by a painted name. The avatar is a child widget that exists
 * only while the name is not empty, and setPerson() creates, updates or deletes it. The static
 * functions compute size, text and avatar position from their arguments alone, and the widget's
 * own overrides go through them, so a view that paints a chip itself gets the same geometry.
 */
#include "PersonNameChip.h"

#include "AvatarPalette.h"
#include "KelvraAvatar.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "TextMeasures.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Measuring and painting share this font; if they differed, the reserved width would no longer fit
// the drawn name.
QFont nameFont()
{
    return KelvraFonts::system(11, QFont::Bold);
}

} // namespace

PersonNameChip::PersonNameChip(const QString &name, const std::optional<QString> &avatarUrl,
                               const QString &avatarColor, const QString &personId,
                               std::optional<double> height, QWidget *parent)
    : ChipWidget(parent)
{
    setChipHeight(height);
    setPerson(name, avatarUrl, avatarColor, personId);
}

void PersonNameChip::setPerson(const QString &name, const std::optional<QString> &avatarUrl,
                               const QString &avatarColor, const QString &personId)
{
    // The avatar test matters on the first call: a new chip's fields are already empty, so an
    // empty person would match them and the accessible name would never be set.
    if (m_avatar && name == m_name && avatarUrl == m_avatarUrl && avatarColor == m_avatarColor
        && personId == m_personId)
        return;
    m_name = name;
    m_avatarUrl = avatarUrl;
    m_avatarColor = avatarColor;
    m_personId = personId;
    setAccessibleName(name.isEmpty() ? kitText(QT_TRANSLATE_NOOP("Kelvra", "任务负责人")) : name);
    if (name.isEmpty()) {
        // The pointer is cleared because placeAvatar() and the test for unchanged data both read
        // it.
        delete m_avatar;
        m_avatar = nullptr;
    } else {
        const QColor fallback = fallbackColor(name, avatarColor, personId);
        if (!m_avatar) {
            m_avatar = new KelvraAvatar(avatarUrl, KelvraAvatar::initialOf(name), avatarSide,
                                        fallback, this);
            // Qt does not show a child by itself when it is added to a parent that is already
            // visible.
            m_avatar->show();
        } else {
            m_avatar->setUrl(avatarUrl);
            m_avatar->setInitial(KelvraAvatar::initialOf(name));
            m_avatar->setFallback(fallback);
        }
    }
    // Also needed outside resizeEvent(), since a new avatar may arrive without any change of size.
    placeAvatar();
    contentChanged();
}

QColor PersonNameChip::fallbackColor(const QString &name, const QString &avatarColor,
                                     const QString &personId)
{
    // With an id present, a change of name leaves the seed as it was.
    return AvatarPalette::avatarPaletteColor(personId.isEmpty() ? name : personId, avatarColor);
}

QColor PersonNameChip::textColorOn(ChipSurface surface)
{
    return surface == ChipSurface::Dark ? QColor::fromRgbF(1, 1, 1, 0.82f)
                                        : Palette::withOpacity(Palette::inkColor(), 0.78);
}

QColor PersonNameChip::textColor() const
{
    return textColorOn(surface());
}

QSizeF PersonNameChip::contentSizeOf(const QString &name)
{
    if (name.isEmpty())
        return {0, 0};
    const QFont font = nameFont();
    // Avatar, a gap of 6, then the text: a name 40 wide gives 18 + 6 + 40 = 64. The height never
    // falls below the avatar's.
    return {avatarSide + 6 + TextMeasures::advance(font, name),
            qMax(avatarSide, QFontMetricsF(font).height())};
}

void PersonNameChip::paintNameOf(QPainter &painter, const QRectF &contentRect, const QString &name,
                                 const QColor &color)
{
    if (name.isEmpty())
        return;
    const QFont font = nameFont();
    painter.setFont(font);
    painter.setPen(color);
    const QRectF textRect = contentRect.adjusted(avatarSide + 6, 0, 0, 0);
    // The extra half point keeps a small rounding loss in the rectangle from eliding a name that
    // fits.
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     TextMeasures::elidedRight(font, name, textRect.width() + 0.5));
}

QPoint PersonNameChip::avatarOrigin(const QRectF &contentRect)
{
    // QWidget::move() takes whole coordinates, hence the rounding. A content rectangle at (8, 5)
    // of height 20 has its centre at y 15, so the avatar goes to (8, 6).
    return {qRound(contentRect.left()), qRound(contentRect.center().y() - avatarSide / 2)};
}

QSizeF PersonNameChip::contentSize() const
{
    return contentSizeOf(m_name);
}

void PersonNameChip::paintContent(QPainter &painter, const QRectF &contentRect)
{
    paintNameOf(painter, contentRect, m_name, textColor());
}

void PersonNameChip::resizeEvent(QResizeEvent *event)
{
    ChipWidget::resizeEvent(event);
    // No layout manages the avatar, so it has to be moved whenever the chip changes size.
    placeAvatar();
}

void PersonNameChip::placeAvatar()
{
    if (!m_avatar)
        return;
    m_avatar->move(avatarOrigin(contentRect()));
}
