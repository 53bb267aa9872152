/*
 * Paints a cover tile from what setCover() has stored: the decoded image or, without one, a
 * letter. Decoding happens in setCover(), so repaints stay cheap.
 */
#include "MacPublishedVideoThumbnail.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "Palette.h"
#include "ProjectDetailFigures.h"
#include "ShapePaths.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double coverRadius = 12;

} // namespace

MacPublishedVideoThumbnail::MacPublishedVideoThumbnail(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(side, side);
    setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "封面")));
}

void MacPublishedVideoThumbnail::setCover(const QString &raw, const QString &caption)
{
    m_letter = ProjectDetailFigures::coverLetter(caption);
    // m_decoded lets the first call through even if the address equals the member's initial value.
    // Later calls with the same address only change the letter, and an address that gave no image
    // is not tried again.
    if (raw != m_raw || !m_decoded) {
        m_raw = raw;
        m_decoded = true;
        m_thumbnail = ProjectDetailFigures::coverThumbnail(raw, devicePixelRatioF());
    }
    update();
}

void MacPublishedVideoThumbnail::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, side, side);
    // The ink lies under the image too, so it shows through transparent parts.
    p.fillPath(ShapePaths::continuousRoundedRect(frame, coverRadius),
               Palette::withOpacity(Palette::inkFillColor(), 0.88));
    if (!m_thumbnail.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(frame, m_thumbnail);
        return;
    }
    p.setFont(KelvraFonts::system(16, QFont::Bold));
    p.setPen(Qt::white);
    p.drawText(frame, Qt::AlignCenter, m_letter);
}
