#include "NoticeItem.h"
#include "SignatureDigest.h"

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

// The same parts as appendItemPart, digested.
quint64 itemPartDigest(const TodayTask &item)
{
    SignatureDigest digest;
    digest.add(item.serverId());
    digest.add(item.phase());
    digest.add(item.dispatchNext());
    digest.add(item.dispatchedAt());
    digest.add(item.dueDate());
    digest.add(quint64(item.reviewFeedback().size()));
    return digest.value();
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

quint64 NoticeItem::signatureDigest() const
{
    SignatureDigest digest;
    digest.add(task.serverId());
    digest.add(quint64(kind));
    digest.add(markedAt);
    if (task.children().isEmpty()) {
        digest.add(itemPartDigest(task));
        return digest.value();
    }
    // The children in no particular order: their parts are digested as a sorted set, as the
    // signature sorts their texts.
    QList<quint64> parts;
    parts.reserve(task.children().size());
    for (const TodayTask &item : task.children())
        parts << itemPartDigest(item);
    std::sort(parts.begin(), parts.end());
    digest.add(quint64(parts.size()));
    for (const quint64 part : std::as_const(parts))
        digest.add(part);
    return digest.value();
}

quint64 NoticeItem::listDigest(const QList<NoticeItem> &items)
{
    SignatureDigest digest;
    digest.add(quint64(items.size()));
    for (const NoticeItem &item : items)
        digest.add(item.signatureDigest());
    return digest.value();
}
