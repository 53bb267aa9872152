#pragma once

#include "ProjectPerson.h"
#include "TaskTileArchivePresentation.h"

#include <QColor>

#include <optional>

class Clock;
class QLocale;
struct TodayTask;

// Everything a task tile shows, derived from the task at one moment; two equal contents draw
// the same tile.
struct TaskTileContent
{
    struct TimeCapsule
    {
        QString text;
        std::optional<QString> label;
        bool operator==(const TimeCapsule &other) const = default;
    };

    std::optional<bool> selectMark;
    QString project;
    QString status;
    QColor statusColor;
    QString title;
    QString note;
    std::optional<TimeCapsule> time;
    ProjectPerson person;
    QString accessibilityLabel;
    bool interactive = true;
    // The context menu offers "删除".
    bool offersDelete = false;

    static TaskTileContent make(const TodayTask &task,
                                const std::optional<TaskTileArchivePresentation> &archive,
                                bool hasDeleteAction, const QLocale &locale, const Clock &clock);

    // "0305剪辑（3条）": month-day of the due (else created) date, stage and count, in the
    // locale's texts.
    static QString localizedDisplayTitle(const TodayTask &task, const QLocale &locale);
    // The task owner while in review and named, else the assignee.
    static ProjectPerson shownPerson(const TodayTask &task);
    static bool isFinished(const TodayTask &task);

    bool operator==(const TaskTileContent &other) const = default;
};
