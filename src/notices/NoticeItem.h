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
    // What the signature is compared by: equal signatures digest alike, and different ones
    // differ but for a chance of one in 2^64. Made without the text.
    quint64 signatureDigest() const;
    // The items' signature digests, in order, as one: what a list's signatures are compared by.
    static quint64 listDigest(const QList<NoticeItem> &items);

    bool operator==(const NoticeItem &other) const = default;
};
