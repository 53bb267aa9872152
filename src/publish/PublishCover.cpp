/*
 * Draws a rounded square from a picture or, lacking one, from a short fallback text. setCover()
 * does the decoding and stores both results, so paintEvent() just paints what is ready.
 */
#include "PublishCover.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "PublishRules.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double coverRadius = 12;

} // namespace

PublishCover::PublishCover(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
    setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "封面")));
}

void PublishCover::setCover(const std::optional<QString> &urlString, const QString &caption)
{
    const QString fallback = PublishRules::coverFallback(caption);
    if (m_decoded && m_urlString == urlString && m_fallback == fallback)
        return;
    // m_decoded tells a cover never set from one set without a URL, as m_urlString is empty in
    // both cases. A change of caption alone skips the decoding.
    if (!m_decoded || m_urlString != urlString) {
        m_image = PublishRules::coverImage(urlString);
        m_urlString = urlString;
        m_decoded = true;
    }
    m_fallback = fallback;
    update();
}

void PublishCover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, side, side);
    QPainterPath clip;
    clip.addRoundedRect(square, coverRadius, coverRadius);
    painter.setClipPath(clip);
    if (!m_image.isNull()) {
        // Fills the square with the aspect ratio kept; the overflow is clipped.
        const QSizeF scaled
            = QSizeF(m_image.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        // Centred on the square: a 100 by 50 picture scales to 112 by 56 and starts at x = 28 - 56
        // = -28, so 28 points are cut on either side.
        const QRectF target(square.center().x() - scaled.width() / 2,
                            square.center().y() - scaled.height() / 2, scaled.width(),
                            scaled.height());
        painter.drawImage(target, m_image);
        return;
    }
    painter.fillRect(square, Palette::withOpacity(Palette::inkFillColor(), 0.88));
    painter.setFont(KelvraFonts::system(16, QFont::Bold));
    painter.setPen(Qt::white);
    painter.drawText(square, Qt::AlignCenter, m_fallback);
}
