/*
 * Paints a project's figures straight onto a hover card, with the avatars as a child widget on
 * top. setCard fills, shows and places the AvatarStack, then asks for a repaint; paintBackground
 * works down the rows with a running y and reads the stack's position to know where the name must
 * end. There is no cached layout: the texts are measured at each paint, and the capsule rect
 * methods compute from the current card and size, so they agree with what is drawn.
 */
#include "ProjectTileCard.h"

#include "AvatarStack.h"
#include "IndicatorLight.h"
#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "KitLocale.h"
#include "KitText.h"
#include "Palette.h"
#include "ShadowPainter.h"
#include "ShapePaths.h"
#include "Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double projectTilePadding = KitMetrics::tilePadding;
constexpr double projectTileCapsuleHeight = 27;

QFont projectTileCapsuleFont(QFont::Weight weight)
{
    return KelvraFonts::system(11, weight);
}

void paintProjectTileCapsule(QPainter &p, const QRectF &r)
{
    const QPainterPath shape = ShapePaths::capsule(r);
    p.fillPath(shape, Palette::withOpacity(Palette::surfaceWhite(), 0.78));
    p.setPen(QPen(Palette::withOpacity(Palette::inkColor(), 0.1), 1));
    // Half a point of inset keeps the 1-point stroke within r.
    p.drawPath(ShapePaths::capsule(r.adjusted(0.5, 0.5, -0.5, -0.5)));
}

} // namespace

ProjectTileCard::ProjectTileCard(QWidget *parent)
    : HoverCardSurface(KitMetrics::tileRadius, false, parent)
    , m_avatars(new AvatarStack({}, {}, this))
{
    // Pointer events over the avatars pass through to the card.
    m_avatars->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden to match the empty default card, for which setCard returns early.
    m_avatars->hide();
}

void ProjectTileCard::setCard(const ProjectCard &card)
{
    if (m_card == card)
        return;
    m_card = card;
    // People take precedence; the colours are handed over when there are none.
    if (!card.people.isEmpty())
        m_avatars->setContent(card.people, {});
    else
        m_avatars->setContent({}, card.avatarColors);
    m_avatars->setVisible(!card.people.isEmpty() || !card.avatarColors.isEmpty());
    // Placed after the content is set, since placement reads the stack's size hint.
    placeAvatars();
    update();
}

void ProjectTileCard::resizeEvent(QResizeEvent *event)
{
    HoverCardSurface::resizeEvent(event);
    placeAvatars();
}

// Keeps the stack's trailing edge on the padding and centres it in the 26-point name row: a hint
// 20 points high starts 3 points below the row's top.
void ProjectTileCard::placeAvatars()
{
    const QSize hint = m_avatars->sizeHint();
    // Second row: below the 27-point level row and 12 points of spacing.
    const double rowTop = projectTilePadding + projectTileCapsuleHeight + 12;
    m_avatars->setGeometry(qRound(width() - projectTilePadding - hint.width()),
                           qRound(rowTop + (26 - hint.height()) / 2.0), hint.width(),
                           hint.height());
}

QRectF ProjectTileCard::dateCapsuleRect() const
{
    const QString period = m_card.periodText();
    if (period.isEmpty())
        return {};
    const QFontMetricsF m(projectTileCapsuleFont(QFont::Medium));
    // Inset, clock, gap, text and inset: a 60-point text gives 10 + 11 + 6 + 60 + 10 = 97, capped
    // at the width between the paddings.
    const double w = 10 + 11 + 6 + m.horizontalAdvance(period) + 10;
    return {projectTilePadding, height() - projectTilePadding - projectTileCapsuleHeight,
            std::min(w, width() - 2 * projectTilePadding), projectTileCapsuleHeight};
}

// Grows leftwards from the trailing padding. The text is measured in the Bold capsule font, the
// one paintBackground sets before drawing it.
QRectF ProjectTileCard::statusCapsuleRect() const
{
    const QFontMetricsF m(projectTileCapsuleFont(QFont::Bold));
    const double w = 10 + 11 + 6 + m.horizontalAdvance(kitText(m_card.status)) + 10;
    return {width() - projectTilePadding - w,
            height() - projectTilePadding - projectTileCapsuleHeight, w, projectTileCapsuleHeight};
}

void ProjectTileCard::paintBackground(QPainter &p)
{
    // The base card goes first, since the content is painted over it.
    HoverCardSurface::paintBackground(p);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double left = projectTilePadding;
    const double right = width() - projectTilePadding;
    double y = projectTilePadding;

    // Level capsule and to-do count.
    double x = left;
    if (!m_card.level.isEmpty()) {
        const QFont font = projectTileCapsuleFont(QFont::Medium);
        const QString level = kitText(m_card.level);
        // 10 points on each side of the text: a 30-point text makes a 50-point capsule, and the
        // count starts 7 further on, 57 from the left padding. Without a level the count starts at
        // the padding itself.
        const QRectF r(x, y, QFontMetricsF(font).horizontalAdvance(level) + 20,
                       projectTileCapsuleHeight);
        ShadowPainter::drawCapsuleShadow(p, r, QColor::fromRgbF(0, 0, 0, 0.035f), 3,
                                         QPointF(0, 1.5));
        p.fillPath(ShapePaths::capsule(r), Palette::withOpacity(Palette::inkFillColor(), 0.92));
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.18f), 1));
        p.drawPath(ShapePaths::capsule(r.adjusted(0.5, 0.5, -0.5, -0.5)));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, level);
        x = r.right() + 7;
    }
    p.setFont(KelvraFonts::system(12, QFont::Bold));
    p.setPen(Palette::withOpacity(Palette::inkColor(), 0.58));
    p.drawText(QRectF(x, y, right - x, projectTileCapsuleHeight), Qt::AlignLeft | Qt::AlignVCenter,
               KitLocale::formatted(kitText(QT_TRANSLATE_NOOP("Kelvra", "%lld个待办")),
                                    {QString::number(m_card.todoCount)}));
    y += projectTileCapsuleHeight + 12;

    // Name, beside the people.
    const QFont nameFont = KelvraFonts::system(19, QFont::Black);
    // With avatars shown the name stops 8 points short of them, so it is elided rather than drawn
    // underneath; this relies on placeAvatars having run.
    const double nameRight = m_avatars->isVisible() ? m_avatars->x() - 8 : right;
    p.setFont(nameFont);
    p.setPen(Palette::inkColor());
    p.drawText(QRectF(left, y, nameRight - left, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(nameFont).elidedText(m_card.name, Qt::ElideRight, nameRight - left));
    y += 26 + 12;

    // Progress bar and its text, or the monthly count.
    if (m_card.showsProgress()) {
        const QFont font = KelvraFonts::system(11, QFont::Bold);
        const QString text = m_card.progressText();
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
        // The text is measured first and the track gets the rest: with 200 points between the
        // paddings and a 50-point text, 200 - 50 - 10 = 140. std::max stops a long text from
        // making the width negative.
        const QRectF track(left, y + 2, std::max(0.0, right - left - textWidth - 10), 11);
        p.fillPath(ShapePaths::capsule(track), Palette::withOpacity(m_card.progressColor, 0.16));
        if (m_card.progressValue > 0) {
            // progressValue is used as a fraction of the track: 0.25 of 140 points gives 35.
            const QRectF fill(track.left(), track.top(), track.width() * m_card.progressValue,
                              track.height());
            p.fillPath(ShapePaths::capsule(fill), m_card.progressColor);
        }
        p.setFont(font);
        p.setPen(m_card.progressColor);
        p.drawText(QRectF(track.right() + 10, y, textWidth + 1, 15),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        p.setFont(KelvraFonts::system(13, QFont::Medium));
        p.setPen(Palette::mutedInkColor());
        p.drawText(QRectF(left, y, right - left, 15), Qt::AlignLeft | Qt::AlignVCenter,
                   m_card.monthlyText());
    }

    // Period and status capsules on the last row.
    const QRectF date = dateCapsuleRect();
    if (!date.isEmpty()) {
        paintProjectTileCapsule(p, date);
        const QColor ink = Palette::withOpacity(Palette::inkColor(), 0.62);
        Symbols::paint(p, QStringLiteral("clock"),
                       QRectF(date.left() + 10, date.center().y() - 5.5, 11, 11), ink);
        p.setFont(projectTileCapsuleFont(QFont::Medium));
        p.setPen(ink);
        p.drawText(date.adjusted(27, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   m_card.periodText());
    }
    const QRectF status = statusCapsuleRect();
    paintProjectTileCapsule(p, status);
    IndicatorLight::paint(p, QPointF(status.left() + 10 + 5.5, status.center().y()),
                          m_card.statusColor, false, 11);
    p.setFont(projectTileCapsuleFont(QFont::Bold));
    p.setPen(Palette::withOpacity(Palette::inkColor(), 0.78));
    p.drawText(status.adjusted(27, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
               kitText(m_card.status));
    p.restore();
}
