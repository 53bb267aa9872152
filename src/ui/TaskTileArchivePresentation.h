#pragma once

#include <QString>

#include <optional>

// What an archive listing puts on a task tile in place of the task's own title and time.
struct TaskTileArchivePresentation
{
    std::optional<QString> title;
    std::optional<QString> time;
    std::optional<QString> timeLabel;
    // Present: a selection mark is shown, ticked when true.
    std::optional<bool> selected;
    // False: not announced as a button; the tile still opens on click.
    bool interactive = true;

    bool operator==(const TaskTileArchivePresentation &other) const = default;
};
