#pragma once

#include "NoticeKind.h"

#include <QString>

struct TodayTask;

// The texts of a notice row that do not depend on the widget: the kind capsule's key and the
// work items' note lines.
class NoticeRowTexts
{
public:
    // The kind's raw value, "待审批" for a review.
    static QString rowLabel(NoticeKind kind);
    // Each work item's trimmed note ("无" when blank) with its lines joined by spaces; the items
    // joined by "、".
    static QString noteLines(const TodayTask &task);
};
