#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The kinds of notices: the first four make up the notice list, the other five belong to the
// handle centre. Declaration order is the order of the raw values' table.
enum class NoticeKind {
    Overdue,
    DueSoon,
    Fresh,
    ReviewDone,
    Review,
    Publish,
    Dispatch,
    Assignee,
    Deadline
};

// Every kind, in declaration order.
QList<NoticeKind> allNoticeKinds();
// "逾期", "临期", "新任务", "审核完成", "待审核", "待发布", "待派单", "待指定人员", "待指定时间".
QString rawValue(NoticeKind kind);
std::optional<NoticeKind> noticeKindFromRawValue(const QString &raw);
// True for the five kinds of the handle centre.
bool isHandleKind(NoticeKind kind);
// Weight in the notice order: the lower weight comes first.
int sortWeight(NoticeKind kind);
// The handle tab that lists the kind ("逾期" … for the notice kinds, which no tab lists).
QString handleTab(NoticeKind kind);
// "全部", "派单", "审批", "发布".
QStringList handleTabs();
