/*
 * Keeps an optional date time inside a single QDateTime, with isNull as the test for absence.
 * Implicit conversions both ways let it stand in for std::optional<QDateTime>, but an optional
 * that holds a null date time comes back as nullopt.
 */
#pragma once

#include <QDateTime>

#include <optional>
#include <utility>

// A date and time that may be absent, in the room of one QDateTime: absent is the null date time,
// so a null date time reads as absent. Reads as std::optional<QDateTime> does.
class OptionalDateTime
{
public:
    OptionalDateTime() noexcept = default;
    OptionalDateTime(std::nullopt_t) noexcept { }
    OptionalDateTime(const QDateTime &value)
        : m_value(value)
    { }
    OptionalDateTime(QDateTime &&value)
        : m_value(std::move(value))
    { }
    OptionalDateTime(const std::optional<QDateTime> &value)
    {
        if (value)
            m_value = *value;
    }

    operator std::optional<QDateTime>() const
    {
        return has_value() ? std::optional<QDateTime>(m_value) : std::nullopt;
    }

    // Tests isNull, not isValid: a date time that is invalid without being null counts as present.
    bool has_value() const { return !m_value.isNull(); }
    explicit operator bool() const { return has_value(); }
    // Unlike with std::optional, dereferencing an absent value is defined and yields the null date
    // time.
    const QDateTime &operator*() const noexcept { return m_value; }
    const QDateTime *operator->() const noexcept { return &m_value; }
    const QDateTime &value() const
    {
        if (!has_value())
            throw std::bad_optional_access();
        return m_value;
    }
    QDateTime value_or(const QDateTime &fallback) const { return has_value() ? m_value : fallback; }
    void reset() { m_value = QDateTime(); }
    // Without arguments this stores a null date time, which leaves the value absent.
    template<typename... Args> QDateTime &emplace(Args &&...args)
    {
        m_value = QDateTime(std::forward<Args>(args)...);
        return m_value;
    }

    friend bool operator==(const OptionalDateTime &a, const OptionalDateTime &b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || a.m_value == b.m_value);
    }
    friend bool operator==(const OptionalDateTime &a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const OptionalDateTime &a, const std::optional<QDateTime> &b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || a.m_value == *b);
    }
    // An absent value does not equal even a null QDateTime here, while two absent OptionalDateTime
    // values are equal.
    friend bool operator==(const OptionalDateTime &a, const QDateTime &b)
    {
        return a.has_value() && a.m_value == b;
    }

private:
    QDateTime m_value;
};
