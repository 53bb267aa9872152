#include "NoticeKind.h"

namespace {

struct KindRow
{
    NoticeKind kind;
    const char16_t *raw;
    int weight;
    const char16_t *tab;
};

constexpr KindRow rows[] = {
    {NoticeKind::Overdue, u"逾期", 3, u"逾期"},
    {NoticeKind::DueSoon, u"临期", 2, u"临期"},
    {NoticeKind::Fresh, u"新任务", 0, u"新任务"},
    {NoticeKind::ReviewDone, u"审核完成", 1, u"审核完成"},
    {NoticeKind::Review, u"待审核", 3, u"审批"},
    {NoticeKind::Publish, u"待发布", 4, u"发布"},
    {NoticeKind::Dispatch, u"待派单", 0, u"派单"},
    {NoticeKind::Assignee, u"待指定人员", 1, u"派单"},
    {NoticeKind::Deadline, u"待指定时间", 2, u"派单"},
};

const KindRow &row(NoticeKind kind)
{
    return rows[int(kind)];
}

} // namespace

QList<NoticeKind> allNoticeKinds()
{
    QList<NoticeKind> kinds;
    for (const KindRow &entry : rows)
        kinds << entry.kind;
    return kinds;
}

QString rawValue(NoticeKind kind)
{
    return QString::fromUtf16(row(kind).raw);
}

std::optional<NoticeKind> noticeKindFromRawValue(const QString &raw)
{
    for (const KindRow &entry : rows) {
        if (raw == QString::fromUtf16(entry.raw))
            return entry.kind;
    }
    return std::nullopt;
}

bool isHandleKind(NoticeKind kind)
{
    return int(kind) >= int(NoticeKind::Review);
}

int sortWeight(NoticeKind kind)
{
    return row(kind).weight;
}

QString handleTab(NoticeKind kind)
{
    return QString::fromUtf16(row(kind).tab);
}

QStringList handleTabs()
{
    return {QStringLiteral("全部"), QStringLiteral("派单"), QStringLiteral("审批"),
            QStringLiteral("发布")};
}
