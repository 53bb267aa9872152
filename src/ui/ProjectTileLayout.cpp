/*
 * Works out where the parts of a project tile go and which texts they show. make walks the rows
 * from the top with a running y, while the last row hangs from the bottom edge. Capsule and
 * progress texts are built before they are measured, so the rect and the shown string belong
 * together. Parts the card lacks keep their default rect or empty text, which the painting code
 * can test.
 */
#include "ProjectTileLayout.h"

#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "ProjectCard.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double padding = KitMetrics::tilePadding;
constexpr double capsuleHeight = 27;
constexpr double rowGap = 12;
constexpr double nameHeight = 26;
// The picture alone; the items made below add 2 points for its ring.
constexpr double avatarSide = 23;
constexpr double avatarOverlap = 7;

QFont capsuleFont(QFont::Weight weight)
{
    return KelvraFonts::system(11, weight);
}

} // namespace

ProjectTileLayout ProjectTileLayout::make(const ProjectCard &card, int width, int height)
{
    ProjectTileLayout l;
    const double left = padding;
    const double right = width - padding;
    double y = padding;

    // Level capsule and to-do count.
    double x = left;
    if (!card.level.isEmpty()) {
        l.shownLevel = kitText(card.level);
        l.level = QRectF(
            x, y, QFontMetricsF(capsuleFont(QFont::Medium)).horizontalAdvance(l.shownLevel) + 20,
            capsuleHeight);
        x = l.level->right() + 7;
    }
    l.count = QRectF(x, y, right - x, capsuleHeight);
    l.shownCount = kitCountText(QT_TRANSLATE_N_NOOP("Kelvra", "%lld个待办"), card.todoCount);
    y += capsuleHeight + rowGap;

    // People (or colour dots) at the trailing end of the name row, the first on top.
    const qsizetype avatars
        = !card.people.isEmpty() ? card.people.size() : card.avatarColors.size();
    double nameRight = right;
    if (avatars > 0) {
        const int n = int(avatars);
        // Each further avatar adds 23 - 7 = 16 points, and the ring 2 more: three give 69 - 14 + 2
        // = 57, which matches the last item at offset 32 plus its 25.
        const int stackWidth = int(n * avatarSide - (n - 1) * avatarOverlap + 2);
        const int stackHeight = int(avatarSide + 2);
        // 25 points in a 26-point row leave half a point above; rounding puts the stack on whole
        // points.
        const QPointF origin(std::round(width - padding - stackWidth),
                             std::round(y + (nameHeight - stackHeight) / 2.0));
        for (int i = 0; i < n; ++i)
            l.avatarItems.append(QRectF(origin + QPointF(i * (avatarSide - avatarOverlap), 0),
                                        QSizeF(avatarSide + 2, avatarSide + 2)));
        nameRight = origin.x() - 8;
    }
    const QFont nameFont = KelvraFonts::system(19, QFont::Black);
    l.name = QRectF(left, y, nameRight - left, nameHeight);
    l.shownName = QFontMetricsF(nameFont).elidedText(card.name, Qt::ElideRight, nameRight - left);
    y += nameHeight + rowGap;

    // Progress bar and its text, or the monthly count.
    if (card.showsProgress()) {
        l.shownProgress = card.progressText();
        const double textWidth
            = QFontMetricsF(capsuleFont(QFont::Bold)).horizontalAdvance(l.shownProgress);
        // The text keeps its width and the track takes the rest, down to 0: 200 points less a
        // 50-point text and a 10-point gap leave 140.
        l.progressTrack = QRectF(left, y + 2, std::max(0.0, right - left - textWidth - 10), 11);
        if (card.progressValue > 0)
            l.progressFill
                = QRectF(l.progressTrack.left(), l.progressTrack.top(),
                         l.progressTrack.width() * card.progressValue, l.progressTrack.height());
        l.progressText = QRectF(l.progressTrack.right() + 10, y, textWidth + 1, 15);
    } else {
        l.shownMonthly = card.monthlyText();
        l.monthly = QRectF(left, y, right - left, 15);
    }

    // Period and status capsules on the last row.
    const double bottom = height - padding - capsuleHeight;
    l.shownPeriod = card.periodText();
    if (!l.shownPeriod.isEmpty()) {
        const double w = 10 + 11 + 6
            + QFontMetricsF(capsuleFont(QFont::Medium)).horizontalAdvance(l.shownPeriod) + 10;
        l.dateCapsule = QRectF(padding, bottom, std::min(w, width - 2 * padding), capsuleHeight);
    }
    l.shownStatus = kitText(card.status);
    const double statusWidth = 10 + 11 + 6
        + QFontMetricsF(capsuleFont(QFont::Bold)).horizontalAdvance(l.shownStatus) + 10;
    // Anchored to the trailing padding, so a longer status grows to the left.
    l.statusCapsule = QRectF(width - padding - statusWidth, bottom, statusWidth, capsuleHeight);
    return l;
}
