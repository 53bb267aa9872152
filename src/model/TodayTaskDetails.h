#pragma once

#include "OptionalDateTime.h"
#include "OptionalText.h"

#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <utility>

// Whether a text field holds `value` already: equal, and null alike (a null and an empty text
// compare equal in Qt). A writer that asks first leaves a task that would not change sharing its
// values with its copies.
inline bool holdsValue(const QString &held, const QString &value)
{
    return held.isNull() == value.isNull() && held == value;
}

// The fields of a task that a folded row takes from its first member unchanged and that the
// lists' tests and keys do not read (the owner and the producer, the assignee's face, the links,
// texts and dates of the stages, the review's return, the termination, the fold day), held once and
// shared by the copies of a task: the list's, a folded row's and its child's. A copy that changes
// them copies them first. Compares by value.
class TodayTaskDetails
{
public:
    struct Fields
    {
        QList<qint64> scheduledDates;
        QString deliveryTime;
        OptionalText actionStatus;
        OptionalDateTime terminatedAt;
        QString producerName;
        OptionalText assigneeCardKey;
        OptionalText terminatedReason;
        QString taskOwnerName;
        QString taskOwnerId;
        OptionalText taskOwnerAvatarUrl;
        QString taskOwnerAvatarColor;
        OptionalDateTime foldDay;
        QStringList reviewFeedback;
        OptionalDateTime lastReviewReturnedAt;
        OptionalText lastReviewReturnedByID;
        QString producerAvatarColor;
        QString assigneeAvatarColor;
        OptionalText producerAvatarUrl;
        OptionalText assigneeAvatarUrl;
        OptionalText producerId;
        OptionalText coverURL;
        OptionalText caption;
        OptionalText publishUrl;
        OptionalText scriptUrl;
        OptionalDateTime completedAt;
        OptionalDateTime dispatchedAt;

        bool operator==(const Fields &other) const = default;
    };

    const Fields &get() const { return m_held ? m_held->fields : empty(); }
    // `field` becomes `value`; nothing is copied when it holds that value already.
    template<auto Field, typename Value> void set(Value &&value)
    {
        if (!holds<Field>(value))
            edit().*Field = std::forward<Value>(value);
    }
    // `field` becomes `value`, for a caller that found it does not hold it (holds below).
    template<auto Field, typename Value> void assign(Value &&value)
    {
        edit().*Field = std::forward<Value>(value);
    }
    // Whether `field` holds `value` already (a null and an empty text told apart).
    template<auto Field, typename Value> bool holds(const Value &value) const
    {
        return isSame(get().*Field, value);
    }
    // Whether both copies hold one block: equal without comparing.
    bool isSharedWith(const TodayTaskDetails &other) const { return m_held == other.m_held; }

    friend bool operator==(const TodayTaskDetails &a, const TodayTaskDetails &b)
    {
        return a.m_held == b.m_held || a.get() == b.get();
    }

private:
    // The fields of this copy alone, ready to change.
    Fields &edit();
    static bool isSame(const QString &held, const QString &value)
    {
        return holdsValue(held, value);
    }
    template<typename T> static bool isSame(const T &held, const T &value) { return held == value; }

    struct Held : QSharedData
    {
        Fields fields;
        // From one pool, as a task's values are.
        static void *operator new(std::size_t size);
        static void operator delete(void *block);
    };
    static const Fields &empty();

    QExplicitlySharedDataPointer<Held> m_held;
};
