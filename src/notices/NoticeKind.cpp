/*
 * Keeps one table row per kind and answers the questions about text, weight and tab from it.
 * Lookups by kind index the table directly; the lookup by text scans it and compares whole texts,
 * giving nothing for an unknown one. A new kind needs its row at the same position as in the enum.
 */
#include "NoticeKind.h"

namespace {

struct KindRow
{
    NoticeKind kind;
    // The service's value, which is also the key of the text a capsule shows.
    const char *raw;
    // Counted from 0 separately for the notice kinds and the handle kinds, so weights are meant
    // for comparison inside one group: Overdue and Review both have 3.
    int weight;
    // The key of the handle-centre tab the kind is listed under.
    const char *tab;
};

constexpr KindRow rows[] = {
    {NoticeKind::Overdue, QT_TRANSLATE_NOOP("Kelvra", "逾期"), 3,
     QT_TRANSLATE_NOOP("Kelvra", "逾期")},
    {NoticeKind::DueSoon, QT_TRANSLATE_NOOP("Kelvra", "临期"), 2,
     QT_TRANSLATE_NOOP("Kelvra", "临期")},
    {NoticeKind::Fresh, QT_TRANSLATE_NOOP("Kelvra", "新任务"), 0,
     QT_TRANSLATE_NOOP("Kelvra", "新任务")},
    {NoticeKind::ReviewDone, QT_TRANSLATE_NOOP("Kelvra", "审核完成"), 1,
     QT_TRANSLATE_NOOP("Kelvra", "审核完成")},
    {NoticeKind::Review, QT_TRANSLATE_NOOP("Kelvra", "待审核"), 3,
     QT_TRANSLATE_NOOP("Kelvra", "审批")},
    {NoticeKind::Publish, QT_TRANSLATE_NOOP("Kelvra", "待发布"), 4,
     QT_TRANSLATE_NOOP("Kelvra", "发布")},
    {NoticeKind::Dispatch, QT_TRANSLATE_NOOP("Kelvra", "待派单"), 0,
     QT_TRANSLATE_NOOP("Kelvra", "派单")},
    {NoticeKind::Assignee, QT_TRANSLATE_NOOP("Kelvra", "待指定人员"), 1,
     QT_TRANSLATE_NOOP("Kelvra", "派单")},
    {NoticeKind::Deadline, QT_TRANSLATE_NOOP("Kelvra", "待指定时间"), 2,
     QT_TRANSLATE_NOOP("Kelvra", "派单")},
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
    return QString::fromUtf8(row(kind).raw);
}

std::optional<NoticeKind> noticeKindFromRawValue(const QString &raw)
{
    for (const KindRow &entry : rows) {
        if (raw == QString::fromUtf8(entry.raw))
            return entry.kind;
    }
    return std::nullopt;
}

bool isHandleKind(NoticeKind kind)
{
    // Rests on the enum's order: Review is the first handle kind, so a notice kind declared after
    // it would count as a handle kind.
    return int(kind) >= int(NoticeKind::Review);
}

int sortWeight(NoticeKind kind)
{
    return row(kind).weight;
}

QString handleTab(NoticeKind kind)
{
    return QString::fromUtf8(row(kind).tab);
}

QStringList handleTabs()
{
    // The first tab is no kind's own: handleTab() returns it for none of them.
    return {QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "全部")),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "派单")),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "审批")),
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "发布"))};
}
