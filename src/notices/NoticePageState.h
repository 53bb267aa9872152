#pragma once

#include "NoticeItem.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The handle centre's own state while the page is shown: the selected tab, the open review or
// dispatch panel, the flows' busy flags and hints, the dispatch choices and the drafts. Keys are
// task server ids, or "shared" for a choice that holds for every work item.
struct NoticePageState
{
    QString handleTab = QStringLiteral("全部");

    std::optional<NoticeItem> reviewItem;
    bool reviewing = false;
    QHash<QString, qint64> openedVersions;
    QString returnReason;
    bool showingReturnReason = false;
    std::optional<QString> returnHint;
    std::optional<QString> reviewHint;

    std::optional<NoticeItem> dispatchItem;
    QHash<QString, QString> dispatchPersonIds;
    QHash<QString, QDateTime> dispatchDues;
    bool splitDispatchPeople = false;
    bool splitDispatchTimes = false;
    std::optional<QString> sharedPersonBeforeSplit;
    std::optional<QDateTime> sharedTimeBeforeSplit;
    bool sharedTimeCaptured = false;
    std::optional<QString> dispatchHint;
    bool dispatching = false;

    bool showingDispatchTermination = false;
    QString dispatchTerminationReason;
    std::optional<QString> dispatchTerminationHint;
    bool terminatingDispatch = false;
    QStringList dispatchTerminationTargets;
    QSet<QString> terminatedDispatchIDs;
    std::optional<quint64> dispatchTerminationGeneration;

    std::optional<QString> pickingPersonKey;
    std::optional<QString> pickingTimeKey;

    QHash<QString, QString> reviewCaptionDrafts;
    QString remarkDraft;
    QHash<QString, QString> handleTitles;
    QString openedRemark;
    bool remarkFocused = false;
    std::optional<QString> reviewCaptionFocus;
    QStringList reviewOptions {QStringLiteral("待审核"), QStringLiteral("审核中"),
                               QStringLiteral("审核通过")};
};
