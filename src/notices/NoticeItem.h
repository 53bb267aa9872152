#pragma once

#include "NoticeKind.h"
#include "TodayTask.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One notice: the task it is about, its kind, and the time shown for it.
struct NoticeItem
{
    TodayTask task;
    NoticeKind kind = NoticeKind::Fresh;
    // In the notice list: first seen on this device; in the handle centre: the dispatch time.
    std::optional<QDateTime> markedAt;

    // Server id of the task, ":" and the kind's raw value.
    QString id() const;
    // Changes with the first-seen time and with each work item's stage, dispatch time, due date
    // and number of review returns; the order of the children does not matter.
    QString signature() const;

    bool operator==(const NoticeItem &other) const = default;
};
