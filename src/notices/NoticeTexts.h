#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class Clock;
struct NoticeItem;
struct TodayTask;

// Looks a Simplified Chinese key up in the interface language; falls back to the key.
using NoticeLocalizer = std::function<QString(const QString &)>;

// The texts of one notice: notification title, detail, work-item lines, overdue days, task title
// and the relative age of the notice row.
class NoticeTexts
{
public:
    // The localizer of the stored interface language.
    static NoticeLocalizer appLocalizer();

    static QString notificationTitle(const NoticeItem &item, const NoticeLocalizer &localize);
    static QString detailText(const NoticeItem &item, const NoticeLocalizer &localize,
                              const Clock &clock);
    // One line per work item (children, else the task): month-day code, space, title.
    static QString workItemLines(const TodayTask &task, const NoticeLocalizer &localize);
    static qint64 overdueDays(const TodayTask &task, const Clock &clock);
    // The trimmed note, else "任务".
    static QString titleText(const TodayTask &task, const NoticeLocalizer &localize);
    static QString relativeTimeText(const std::optional<QDateTime> &date, const QDateTime &now,
                                    const NoticeLocalizer &localize);
    // The stage word a count title names: the first of 选题, 脚本, 拍摄, 剪辑, 审核, 发布 that
    // the text contains, else the text unchanged.
    static QString stageName(const QString &stage);
};
