#pragma once

#include <QRect>
#include <QString>

#include <optional>

struct TaskTileContent;

// Where a task tile draws each part of its content at one width, with the texts already cut
// to fit; worked out once per change of the content or the width.
struct TaskTileLayout
{
    std::optional<QRect> selectMark;
    QRect project;
    QRect status;
    QString shownStatus;
    QRect title;
    QString shownTitle;
    std::optional<QRect> note;
    QString shownNote;
    std::optional<QRect> time;
    QString shownTime;
    QString shownTimeLabel;
    QRect person;
    // Absent while the person has no name.
    std::optional<QRect> avatar;
    // What the tile asks of a layout, from its capsules' natural sizes.
    QSize sizeHint;
    QSize minimumSizeHint;

    static TaskTileLayout make(const TaskTileContent &content, int width);

    static QFont titleFont();
    static QFont noteFont();

    bool operator==(const TaskTileLayout &other) const = default;
};
