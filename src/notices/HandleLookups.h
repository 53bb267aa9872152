#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

class Clock;
class QLocale;
struct TodayTask;

// The handle centre's plain rules of one task: its station words, the stage shown on the
// progress bar, the titles of its cards, its responsible person and the deadline text.
class HandleLookups
{
public:
    struct Person
    {
        QString name;
        std::optional<QString> avatarUrl;
        QString avatarColor;
        QString personId;
    };

    // "选题", "脚本", "拍摄", "剪辑", "发布".
    static const QStringList &stations();
    // The first station word the phase holds, else the phase unchanged; "任务" when blank.
    static QString stageWord(const QString &phase);
    // The trimmed dispatchNext when it names a station, else the stage word of the phase.
    static QString stationWord(const TodayTask &task);
    // The station whose completion the task comes from.
    static QString finishedStation(const TodayTask &task);
    // 0 to 4 by the first station word the phase holds; 0 when none.
    static int stageIndexOfPhase(const QString &phase);
    // The index of the station the task comes from.
    static int dispatchStageIndex(const TodayTask &task);
    // "0305脚本派单拍摄（3条）" when the task moves between two stations, else its display title.
    static QString dispatchTitle(const TodayTask &task, const QLocale &locale);
    // The trimmed note, or "无".
    static QString defaultHandleTitle(const TodayTask &task);
    // The task's owner, else its first assignee.
    static Person responsiblePerson(const TodayTask &task);
    // "M月d日 HH:mm" within the current Shanghai year, else with a two-digit year.
    static QString dispatchDueText(const QDateTime &date, const Clock &clock,
                                   const QLocale &locale);
    // The server id of each task, duplicates dropped, first kept.
    static QStringList distinctServerIds(const QList<TodayTask> &tasks);
    // The task's children, or the task itself when it has none.
    static QList<TodayTask> workItems(const TodayTask &task);
    // Reasons are counted in characters as the user sees them, after trimming.
    static qsizetype visibleLength(const QString &text);
};
