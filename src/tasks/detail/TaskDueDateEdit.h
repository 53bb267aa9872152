#pragma once

#include "TodayTask.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class Clock;
class TaskDetailContext;

struct TaskDueDateState
{
    QDateTime deadline; // the picker's value while one is open
    QDateTime cardDeadline;
    bool hasDeadline = false;
    bool isDeadlinePickerOpen = false;
    bool isCardDeadlineOpen = false;
    std::optional<QString> deadlineHint;
    bool isSavingDeadline = false;
    std::optional<QDateTime> deadlineWhenOpened;
    bool splitTimes = false;
    bool splitNextTimes = false;
    QHash<QString, QDateTime> childDeadlines;
    QHash<QString, QDateTime> childNextDues; // sharedKey holds the due all children share
    std::optional<QString> pickingDeadlineChildId;
    std::optional<QString> pickingNextDueChildId;

    static inline const QString sharedKey = QStringLiteral("shared");
};

// The overlay's times: the task's deadline on the stage card, the items' own deadlines and the
// next station's dues, the pickers that change them and the choice of one time or one each.
// A picked time stays local until the edits are saved.
class TaskDueDateEdit
{
public:
    TaskDueDateEdit(const TaskDetailContext &context, const TodayTask &task);

    const TaskDueDateState &state() const { return m_state; }
    // The task's due date, else its delivery text read as a date, else 14:00 today.
    static QDateTime initialDeadline(const TodayTask &task, const Clock &clock);
    QString deadlineText() const;
    std::optional<QDateTime> childOwnDeadline(const TodayTask &child) const;
    std::optional<QDateTime> childDeadline(const TodayTask &child) const;
    std::optional<QDateTime> childSplitTime(const TodayTask &child) const;
    QString childDeadlineText(const TodayTask &child) const;
    std::optional<QDateTime> childNextDue(const TodayTask &child) const;
    bool isChildDeadlinePickerOpen(const QString &id) const;
    QString splitTimesToggleText() const;
    std::optional<QDateTime> defaultChildDeadline(const std::optional<TodayTask> &templ) const;

    // The pickers.
    void openStationDeadline();
    void beginPickingChildDeadline(const TodayTask &child);
    void applyPickedDate(const QDateTime &date);
    void setDeadlinePopoverPresented(bool presented);
    void setCardDeadlinePresented(bool presented);
    // An open picker commits its time and closes.
    void closePickers();
    void toggleSplitTimes();
    void toggleSplitNextTimes();

    // The items' times follow the subtask list.
    void takeChildren(const QList<TodayTask> &children);
    void resyncFromChildren(const QList<TodayTask> &children);
    void detectSplitTimes();
    void addChild(const QString &id, const std::optional<QDateTime> &due,
                  const std::optional<QDateTime> &nextDue);
    void removeChild(const QString &id);
    void moveChild(const QString &oldId, const QString &newId);
    // A child marked done takes the next station's shared due.
    void copySharedNextDue(const QString &childId);
    // One next-station due for every item, the shared one or the first an advancing item has.
    void unifyNextDues(const QList<TodayTask> &advancing);

private:
    friend class TaskDetailTestAccess;

    void commitPickedDeadline();

    const TaskDetailContext &m_context;
    TaskDueDateState m_state;
};
