#pragma once

#include "TodayTask.h"

#include <QList>

#include <initializer_list>
#include <iterator>

// A read-only list of rows, each either a position in a base list (a shared copy of it, so the
// row is not copied) or a row of its own. Reads as a const QList<TodayTask> does.
class TaskRows
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TodayTask;
        using difference_type = qsizetype;
        using pointer = const TodayTask *;
        using reference = const TodayTask &;

        const_iterator() = default;
        const_iterator(const TaskRows *rows, qsizetype index)
            : m_rows(rows)
            , m_index(index)
        { }
        reference operator*() const { return m_rows->at(m_index); }
        pointer operator->() const { return &m_rows->at(m_index); }
        reference operator[](difference_type n) const { return m_rows->at(m_index + n); }
        const_iterator &operator++() { ++m_index; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++m_index; return was; }
        const_iterator &operator--() { --m_index; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --m_index; return was; }
        const_iterator &operator+=(difference_type n) { m_index += n; return *this; }
        const_iterator &operator-=(difference_type n) { m_index -= n; return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b)
        {
            return a.m_index - b.m_index;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b)
        {
            return a.m_index == b.m_index;
        }
        friend auto operator<=>(const const_iterator &a, const const_iterator &b)
        {
            return a.m_index <=> b.m_index;
        }

    private:
        const TaskRows *m_rows = nullptr;
        qsizetype m_index = 0;
    };
    using iterator = const_iterator;
    using value_type = TodayTask;
    using size_type = qsizetype;

    TaskRows() = default;
    // Rows of their own.
    TaskRows(QList<TodayTask> rows);
    TaskRows(std::initializer_list<TodayTask> rows);
    // Every row of `base`, in its order.
    static TaskRows wholeOf(const QList<TodayTask> &base);

    qsizetype size() const { return m_slots.size(); }
    qsizetype count() const { return m_slots.size(); }
    bool isEmpty() const { return m_slots.isEmpty(); }
    const TodayTask &at(qsizetype i) const
    {
        const qsizetype slot = m_slots.at(i);
        return slot >= 0 ? m_base.at(slot) : m_own.at(-slot - 1);
    }
    const TodayTask &operator[](qsizetype i) const { return at(i); }
    // A default row when `i` is out of range.
    TodayTask value(qsizetype i) const { return i >= 0 && i < size() ? at(i) : TodayTask(); }
    const TodayTask &constFirst() const { return at(0); }
    const TodayTask &first() const { return at(0); }
    const TodayTask &constLast() const { return at(size() - 1); }
    const TodayTask &last() const { return at(size() - 1); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_iterator constBegin() const { return begin(); }
    const_iterator constEnd() const { return end(); }
    QList<TodayTask> toList() const;

    // Whether both are copies of one list, unchanged since: equal without reading a row.
    bool isSharedWith(const TaskRows &other) const
    {
        return m_slots.isSharedWith(other.m_slots) && m_base.isSharedWith(other.m_base)
            && m_own.isSharedWith(other.m_own);
    }

    friend bool operator==(const TaskRows &a, const TaskRows &b);
    friend bool operator==(const TaskRows &a, const QList<TodayTask> &b);

    // The base the positions point into, and the rows of its own (in no set order).
    const QList<TodayTask> &base() const { return m_base; }
    const QList<TodayTask> &ownRows() const { return m_own; }
    // Whether row `i` is the base's row at basePosition(i), else one of its own.
    bool isBaseRow(qsizetype i) const { return m_slots.at(i) >= 0; }
    qsizetype basePosition(qsizetype i) const { return m_slots.at(i); }
    // Whether row `i` and row `j` of `other` are one row of a base they share: equal without
    // comparing them.
    bool isSameRow(qsizetype i, const TaskRows &other, qsizetype j) const
    {
        const qsizetype slot = m_slots.at(i);
        return slot >= 0 && slot == other.m_slots.at(j) && slot < m_base.size()
            && m_base.constData() == other.m_base.constData();
    }

    // Building and changing the list.
    void reserve(qsizetype size) { m_slots.reserve(size); }
    void appendBaseRow(qsizetype position);
    void appendRow(TodayTask row);
    void insertBaseRow(qsizetype i, qsizetype position);
    void insertRow(qsizetype i, TodayTask row);
    void setBaseRow(qsizetype i, qsizetype position);
    void setRow(qsizetype i, TodayTask row);
    void removeAt(qsizetype i);
    // The base, for positions that already point into it.
    void setBase(const QList<TodayTask> &base) { m_base = base; }
    // Lets go of the base so that its owner can change it without a copy; the list is not read
    // until setBase. Its positions follow the base's rows inserted or removed meanwhile.
    void releaseBase() { m_base = QList<TodayTask>(); }
    // A row was inserted in the base at `position`, or the row there removed (no row of this
    // list may be that row): the positions after it move along.
    void baseInserted(qsizetype position);
    void baseRemoved(qsizetype position);

private:
    // Per row: a position in m_base (>= 0), or -(index in m_own) - 1.
    QList<qsizetype> m_slots;
    QList<TodayTask> m_base;
    QList<TodayTask> m_own;
};

bool operator==(const TaskRows &a, const TaskRows &b);
bool operator==(const TaskRows &a, const QList<TodayTask> &b);
