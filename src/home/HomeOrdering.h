#pragma once

#include "ProjectCard.h"

#include <QList>

// Column count of the home grids and the urgency order of the home project cards.
class HomeOrdering
{
public:
    // 3 below a content width of 1252 points, else 4.
    static int homeGridColumnCount(double width);
    // 0 (most urgent) to 4, by the whole status word.
    static int projectUrgencyRank(const QString &status);
    // Stable: cards of equal urgency keep their input order.
    static QList<ProjectCard> sortedByUrgency(const QList<ProjectCard> &cards);
    // Width of one project tile for the content width: (W − 12 × (n − 1)) / n, never negative.
    static double projectTileWidth(double width);
};
