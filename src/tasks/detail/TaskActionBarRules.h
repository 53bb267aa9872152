#pragma once

#include <QString>

#include <optional>

class TaskDetailModel;
struct TodayTask;

// What the overlay's action bar shows, read from the model: the hint line, the primary
// button's title, and the opening of the publication alert. Texts are localisation keys or the
// service's own texts.
class TaskActionBarRules
{
public:
    // restoreHint first; then, while the blocking hint is on, childHint, scriptHint or the live
    // stage check.
    static std::optional<QString> hintText(const TaskDetailModel &model);
    static QString primaryActionTitle(const TaskDetailModel &model);
    static bool isHeadedForReview(const TaskDetailModel &model);
    // Opens the publication alert for the candidate, or asks to confirm pending edits first.
    static void beginDirectPublish(TaskDetailModel &model, const TodayTask &candidate);
};
