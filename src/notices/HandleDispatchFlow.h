#pragma once

#include "NoticeItem.h"
#include "ProjectPerson.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <QCoro/QCoroTask>

#include <optional>

struct HandleFlowContext;

// The dispatch panel of an open dispatch or publish item: its form (the person and the
// deadline, shared or per work item, with their pickers), the lookups it shows, and the
// dispatch itself. Keys are task server ids, or `sharedKey` for a choice that holds for every
// work item.
class HandleDispatchFlow : public QObject
{
    Q_OBJECT

public:
    static const QString sharedKey;

    struct State
    {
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
        std::optional<QString> pickingPersonKey;
        std::optional<QString> pickingTimeKey;
    };

    HandleDispatchFlow(const HandleFlowContext &context, QObject *parent);

    const State &state() const { return m_state; }
    // Back to the defaults; the page emits.
    void reset();
    // Opens the panel on the item with a fresh form; the caller emits.
    void open(const NoticeItem &item, const QList<TodayTask> &work);
    // Closes the panel; a dispatch of the previous account no longer clears its busy flag. The
    // page emits.
    void resetForAccountChange();

    // Lookups.
    QList<TodayTask> dispatchTargets() const;
    QString dispatchStationWord() const;
    QString dispatchDeadlineLabel() const;
    bool isPublishDispatch() const;
    QList<ProjectPerson> assignablePeople() const;
    std::optional<ProjectPerson> publishPerson() const;

    // The panel.
    void closeDispatch();
    bool canCloseDispatch() const;
    bool dispatchPrimaryBusy() const;
    QCoro::Task<void> sendDispatch();
    void clearDispatchHint();
    // Shows a hint under the form; the caller emits.
    void showDispatchHint(const QString &hint);

    // The form's choices.
    QString dispatchPersonId(const QString &key) const;
    std::optional<QDateTime> dispatchDue(const QString &key) const;
    QString dispatchDueText(const QDateTime &date) const;
    void setDispatchPerson(const QString &personId, const QString &key);
    void setDispatchDue(const QDateTime &date, const QString &key);
    void toggleSplitDispatchPeople();
    void toggleSplitDispatchTimes();

    // The pickers.
    void openPersonPicker(const QString &key);
    void pickDispatchPerson(const ProjectPerson &person, const QString &key);
    void openTimePicker(const QString &key);
    // A popover reports its closing; a late report never closes another key's popover.
    void personPickerClosed(const QString &key);
    void timePickerClosed(const QString &key);
    // Closes both pickers; the caller emits.
    void closePickers();

private:
    std::optional<QString> storedDispatchPersonId(const TodayTask &task) const;
    std::optional<QDateTime> storedDispatchDue(const TodayTask &task) const;

    const HandleFlowContext &m_context;
    State m_state;
};
