#include "NoticeItem.h"

#include <algorithm>
#include <charconv>

namespace {

void appendNumber(QString &out, qint64 value)
{
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out += QLatin1String(digits, written.ptr);
}

// Seconds since 1970 times 1000, cut toward zero; "0" when unset.
void appendMilliseconds(QString &out, const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        out += QLatin1Char('0');
    else
        appendNumber(out, date->toMSecsSinceEpoch());
}

// One work item's part of a signature: "server id:stage:next:dispatched:due:returns".
void appendItemPart(QString &out, const TodayTask &item)
{
    out += item.serverId();
    out += QLatin1Char(':');
    out += item.phase();
    out += QLatin1Char(':');
    out += item.dispatchNext();
    out += QLatin1Char(':');
    appendMilliseconds(out, item.dispatchedAt());
    out += QLatin1Char(':');
    appendMilliseconds(out, item.dueDate());
    out += QLatin1Char(':');
    appendNumber(out, item.reviewFeedback().size());
}

} // namespace

QString NoticeItem::id() const
{
    return task.serverId() + QLatin1Char(':') + rawValue(kind);
}

QString NoticeItem::signature() const
{
    // Built in one text: a signature is made for every notice and task on each change.
    QString out = id();
    out.reserve(out.size() + 96);
    out += QLatin1Char('|');
    appendMilliseconds(out, markedAt);
    out += QLatin1Char('|');
    if (task.children().isEmpty()) {
        appendItemPart(out, task);
        return out;
    }
    QStringList parts;
    parts.reserve(task.children().size());
    for (const TodayTask &item : task.children()) {
        QString part;
        appendItemPart(part, item);
        parts << std::move(part);
    }
    std::sort(parts.begin(), parts.end());
    out += parts.join(QLatin1Char(';'));
    return out;
}
