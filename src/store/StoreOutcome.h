#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// What an awaited step ended with: its value, or the failure it threw. Lets an operation await a
// request, look at the end and decide, without a try block of its own.
template<typename T> class Outcome
{
public:
    static Outcome success(T value)
    {
        Outcome outcome;
        outcome.m_value.emplace(std::move(value));
        return outcome;
    }
    static Outcome failed(std::exception_ptr failure)
    {
        Outcome outcome;
        outcome.m_failure = std::move(failure);
        return outcome;
    }

    bool succeeded() const { return !m_failure; }
    const std::exception_ptr &failure() const { return m_failure; }
    // Only after a success.
    const T &value() const { return *m_value; }
    // The value, or the failure thrown again.
    T take() &&
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
        return std::move(*m_value);
    }

private:
    std::optional<T> m_value;
    std::exception_ptr m_failure;
};

template<> class Outcome<void>
{
public:
    static Outcome success() { return {}; }
    static Outcome failed(std::exception_ptr failure)
    {
        Outcome outcome;
        outcome.m_failure = std::move(failure);
        return outcome;
    }

    bool succeeded() const { return !m_failure; }
    const std::exception_ptr &failure() const { return m_failure; }
    void take() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    std::exception_ptr m_failure;
};

// Awaits `task` and hands back how it ended; never throws.
template<typename T> QCoro::Task<Outcome<T>> settle(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(task);
        } catch (...) {
            failure = std::current_exception();
        }
        co_return failure ? Outcome<void>::failed(failure) : Outcome<void>::success();
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            failure = std::current_exception();
        }
        co_return failure ? Outcome<T>::failed(failure) : Outcome<T>::success(std::move(*value));
    }
}
