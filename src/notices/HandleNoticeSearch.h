#pragma once

#include "NoticeItem.h"

#include <QList>
#include <QStringList>

#include <optional>

// Finds the handle-centre item a tapped notification points to; shared by the main window and
// the handle centre.
class HandleNoticeSearch
{
public:
    // The first item whose task or one of its work items has an id or a trimmed record id in
    // the list.
    static std::optional<NoticeItem> handleNoticeFor(const QList<NoticeItem> &handleNotices,
                                                     const QStringList &taskIDs);
};
