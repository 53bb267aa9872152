#include "NoticeItem.h"

#include <algorithm>

namespace {

// Seconds since 1970 times 1000, cut toward zero; "0" when unset.
QString millisecondsText(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return QStringLiteral("0");
    return QString::number(date->toMSecsSinceEpoch());
}

} // namespace

QString NoticeItem::id() const
{
    return task.serverId() + QLatin1Char(':') + rawValue(kind);
}

QString NoticeItem::signature() const
{
    const QList<TodayTask> items
        = task.children().isEmpty() ? QList<TodayTask> {task} : task.children();
    QStringList parts;
    for (const TodayTask &item : items) {
        parts << QStringList {item.serverId(),
                              item.phase(),
                              item.dispatchNext(),
                              millisecondsText(item.dispatchedAt()),
                              millisecondsText(item.dueDate()),
                              QString::number(item.reviewFeedback().size())}
                     .join(QLatin1Char(':'));
    }
    std::sort(parts.begin(), parts.end());
    return id() + QLatin1Char('|') + millisecondsText(markedAt) + QLatin1Char('|')
        + parts.join(QLatin1Char(';'));
}
