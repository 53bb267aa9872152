/*
 * Decodes an inline image address once, when it is set, and paints the result as a rounded square,
 * or a short text when there is no picture. Painting reads only the decoded image, so the address
 * and the image must be replaced together.
 */
#include "NoticeCover.h"

#include "AvatarAddress.h"
#include "KelvraFonts.h"
#include "Localizer.h"
#include "Palette.h"
#include "ShapePaths.h"

#include <QPainter>
#include <QPainterPath>

NoticeCover::NoticeCover(const QString &raw, int side, QWidget *parent)
    : QWidget(parent)
    , m_side(side)
{
    setObjectName(QStringLiteral("noticeCover"));
    setFixedSize(side, side);
    m_raw = raw;
    m_image = coverImage(raw);
}

QImage NoticeCover::coverImage(const QString &raw)
{
    const std::optional<QByteArray> bytes = AvatarAddress::inlineImageBytes(raw.trimmed());
    if (!bytes)
        return {};
    return AvatarAddress::decodeImage(*bytes);
}

void NoticeCover::setRaw(const QString &raw)
{
    // An equal address returns before any decoding or repaint.
    if (raw == m_raw)
        return;
    m_raw = raw;
    m_image = coverImage(raw);
    update();
}

void NoticeCover::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, m_side, m_side);
    const QPainterPath clip = ShapePaths::continuousRoundedRect(frame, 12);
    p.setClipPath(clip);
    if (m_image.isNull()) {
        p.setFont(KelvraFonts::system(15));
        p.setPen(Palette::inkColor());
        p.drawText(frame, Qt::AlignCenter,
                   Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "无"))));
        return;
    }
    // Scaled to fill, keeping the aspect ratio; the overflow is clipped.
    const QSizeF scaled
        = QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
    // Centres the scaled picture: 200 × 100 in a square of 56 scales to 112 × 56 and starts at x =
    // 28 - 56 = -28, so 28 is cut off on each side.
    const QRectF target(frame.center().x() - scaled.width() / 2,
                        frame.center().y() - scaled.height() / 2, scaled.width(), scaled.height());
    p.drawImage(target, m_image);
}
