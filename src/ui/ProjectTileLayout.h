#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

struct ProjectCard;

// Where a project tile draws each part of its card at one width, with the name cut to fit;
// worked out once per change of the card or the width.
struct ProjectTileLayout
{
    std::optional<QRectF> level;
    QString shownLevel;
    QRectF count;
    QString shownCount;
    QRectF name;
    QString shownName;
    // One 25-point square per avatar or colour dot, in the card's order.
    QList<QRectF> avatarItems;
    QRectF progressTrack;
    QRectF progressFill;
    QRectF progressText;
    QString shownProgress;
    QRectF monthly;
    QString shownMonthly;
    // Empty without a period text.
    QRectF dateCapsule;
    QString shownPeriod;
    QRectF statusCapsule;
    QString shownStatus;

    static ProjectTileLayout make(const ProjectCard &card, int width, int height);

    bool operator==(const ProjectTileLayout &other) const = default;
};
