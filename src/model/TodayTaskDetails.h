#pragma once

#include "OptionalDateTime.h"
#include "OptionalText.h"

#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <type_traits>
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
    // What most tasks hold: the producer, the assignee's face, the delivery time, the fold day and
    // the stages' links, texts and ends.
    struct Fields
    {
        QString deliveryTime;
        QString producerName;
        QString producerAvatarColor;
        QString assigneeAvatarColor;
        OptionalText producerAvatarUrl;
        OptionalText assigneeAvatarUrl;
        OptionalText producerId;
        OptionalText coverURL;
        OptionalText caption;
        OptionalText publishUrl;
        OptionalText scriptUrl;
        OptionalDateTime foldDay;
        OptionalDateTime completedAt;
        OptionalDateTime dispatchedAt;

        bool operator==(const Fields &other) const = default;
    };
    // What few tasks hold (the owner, the schedule, the action, the card, the review's return, the
    // termination): a block of its own, made only once one of them is set.
    struct RareFields
    {
        QList<qint64> scheduledDates;
        QStringList reviewFeedback;
        QString taskOwnerName;
        QString taskOwnerId;
        QString taskOwnerAvatarColor;
        OptionalText taskOwnerAvatarUrl;
        OptionalText actionStatus;
        OptionalText assigneeCardKey;
        OptionalText terminatedReason;
        OptionalText lastReviewReturnedByID;
        OptionalDateTime terminatedAt;
        OptionalDateTime lastReviewReturnedAt;

        bool operator==(const RareFields &other) const = default;
    };

    const Fields &get() const { return m_held ? m_held->fields : empty(); }
    const RareFields &rare() const
    {
        return m_held && m_held->rare ? m_held->rare->fields : emptyRare();
    }
    // `field` (of Fields or RareFields) becomes `value`; nothing is copied when it holds that
    // value already.
    template<auto Field, typename Value> void set(Value &&value)
    {
        if (!holds<Field>(value))
            assign<Field>(std::forward<Value>(value));
    }
    // `field` becomes `value`, for a caller that found it does not hold it (holds below).
    template<auto Field, typename Value> void assign(Value &&value)
    {
        if constexpr (isRare<Field>)
            editRare().*Field = std::forward<Value>(value);
        else
            edit().*Field = std::forward<Value>(value);
    }
    // Whether `field` holds `value` already (a null and an empty text told apart).
    template<auto Field, typename Value> bool holds(const Value &value) const
    {
        if constexpr (isRare<Field>)
            return isSame(rare().*Field, value);
        else
            return isSame(get().*Field, value);
    }
    // Whether both copies hold one block: equal without comparing.
    bool isSharedWith(const TodayTaskDetails &other) const { return m_held == other.m_held; }

    friend bool operator==(const TodayTaskDetails &a, const TodayTaskDetails &b)
    {
        return a.m_held == b.m_held || (a.get() == b.get() && a.rare() == b.rare());
    }

private:
    template<typename Member> struct ClassOf;
    template<typename Class, typename Type> struct ClassOf<Type Class::*>
    {
        using type = Class;
    };
    template<auto Field>
    static constexpr bool isRare
        = std::is_same_v<typename ClassOf<decltype(Field)>::type, RareFields>;

    // The fields of this copy alone, ready to change.
    Fields &edit();
    RareFields &editRare();
    static bool isSame(const QString &held, const QString &value)
    {
        return holdsValue(held, value);
    }
    template<typename T> static bool isSame(const T &held, const T &value) { return held == value; }

    struct RareHeld : QSharedData
    {
        RareFields fields;
        static void *operator new(std::size_t size);
        static void operator delete(void *block);
    };
    struct Held : QSharedData
    {
        Fields fields;
        // Shared by the copies of this block until one of them changes it.
        QExplicitlySharedDataPointer<RareHeld> rare;
        // From one pool, as a task's values are.
        static void *operator new(std::size_t size);
        static void operator delete(void *block);
    };
    static const Fields &empty();
    static const RareFields &emptyRare();

    QExplicitlySharedDataPointer<Held> m_held;
};
