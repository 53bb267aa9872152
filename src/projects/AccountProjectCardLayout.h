#pragma once

#include <QRect>
#include <QString>

#include <optional>

struct ProjectCardFigures;

// Where a project card draws each part at one width, the name and texts cut to fit; worked out
// once per change of the figures or the width.
struct AccountProjectCardLayout
{
    std::optional<QRect> selectMark;
    std::optional<QRect> level;
    std::optional<QRect> billing;
    std::optional<QRect> producer;
    std::optional<QRect> avatar;
    QRect title;
    QString shownTitle;
    // The bar's track and its text, or the summary line; none without progress.
    std::optional<QRectF> barTrack;
    QRectF barText;
    std::optional<QRect> summary;
    QString shownSummary;
    std::optional<QRect> caption;
    QRect status;

    static AccountProjectCardLayout make(const ProjectCardFigures &figures, bool selecting,
                                         int width, int height);
    static QFont titleFont();
    static QFont barTextFont();
    static QFont summaryFont();
    bool operator==(const AccountProjectCardLayout &) const = default;
};
