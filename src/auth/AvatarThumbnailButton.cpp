/*
 * Paints either a picture cropped to a circle or a faint disc with a plus sign, depending on
 * whether the stored image is null. The image changes only through setImage, which keeps the
 * accessible name and the repaint in step with it.
 */
#include "AvatarThumbnailButton.h"

#include "KitText.h"
#include "Palette.h"
#include "Symbols.h"

#include <QPainter>
#include <QPainterPath>

AvatarThumbnailButton::AvatarThumbnailButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    // Goes through the setter so that the empty button gets its accessible name too.
    setImage(QImage());
}

void AvatarThumbnailButton::setImage(const QImage &image)
{
    m_image = image;
    setAccessibleName(image.isNull() ? kitText(QT_TRANSLATE_NOOP("Kelvra", "上传头像"))
                                     : kitText(QT_TRANSLATE_NOOP("Kelvra", "更换头像")));
    update();
}

void AvatarThumbnailButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    if (!m_image.isNull()) {
        painter.setClipPath(circle);
        // Scaled to cover the square and centred, with the overflow cut off by the clip: a 400x200
        // picture becomes 72x36 and starts at x = (36 - 72) / 2 = -18.
        const QSize filled = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRect target((width() - filled.width()) / 2, (height() - filled.height()) / 2,
                           filled.width(), filled.height());
        painter.drawImage(target, m_image);
        return;
    }
    painter.fillPath(circle, Palette::withOpacity(Palette::inkColor(), 0.06));
    Symbols::paint(painter, QStringLiteral("plus"), QRectF(11, 11, 14, 14),
                   Palette::withOpacity(Palette::inkColor(), 0.28), 1.25);
}
