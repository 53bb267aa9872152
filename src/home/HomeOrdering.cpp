/*
 * Picks three or four columns from the content width, derives the project tile's width from that
 * same count, and sorts cards by a rank taken from their status word.
 */
#include "HomeOrdering.h"

#include <algorithm>
#include <cmath>

int HomeOrdering::homeGridColumnCount(double width)
{
    const double w = width < 0 ? 0 : width;
    // At 1252 the quotient is 1264 / 316 = 4, and a tile is (1252 − 36) / 4 = 304 wide.
    const double q = std::trunc((w + 12) / 316);
    return q < 4 ? 3 : 4;
}

int HomeOrdering::projectUrgencyRank(const QString &status)
{
    if (status == QStringLiteral("逾期中") || status == QStringLiteral("已超期")
        || status == QStringLiteral("逾期"))
        return 0;
    if (status == QStringLiteral("时间不足"))
        return 1;
    if (status == QStringLiteral("临期"))
        return 2;
    if (status == QStringLiteral("进行中"))
        return 3;
    // An unknown or empty word ranks last.
    return 4;
}

QList<ProjectCard> HomeOrdering::sortedByUrgency(const QList<ProjectCard> &cards)
{
    QList<ProjectCard> sorted = cards;
    std::stable_sort(sorted.begin(), sorted.end(), [](const ProjectCard &a, const ProjectCard &b) {
        return projectUrgencyRank(a.status) < projectUrgencyRank(b.status);
    });
    return sorted;
}

double HomeOrdering::projectTileWidth(double width)
{
    const int n = homeGridColumnCount(width);
    return std::max(0.0, (width - 12.0 * (n - 1)) / n);
}
