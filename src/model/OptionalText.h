#pragma once

#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

class OptionalText;

namespace OptionalTextDetail {
// Any text other than a QString that converts to one: a literal, a Latin-1 string.
template<typename T>
constexpr bool isOtherText
    = std::conjunction_v<std::is_convertible<T, QString>,
                         std::negation<std::is_same<std::decay_t<T>, QString>>,
                         std::negation<std::is_same<std::decay_t<T>, OptionalText>>,
                         std::negation<std::is_same<std::decay_t<T>, std::nullopt_t>>>;
} // namespace OptionalTextDetail

// A text that may be absent, in the room of one QString: absent is the null string, and a present
// null string is kept as an empty one that is not null. Reads as std::optional<QString> does.
class OptionalText
{
public:
    OptionalText() noexcept = default;
    OptionalText(std::nullopt_t) noexcept { }
    OptionalText(const QString &text)
        : m_text(text.isNull() ? emptyText() : text)
    { }
    OptionalText(QString &&text)
        : m_text(text.isNull() ? emptyText() : std::move(text))
    { }
    template<typename T, std::enable_if_t<OptionalTextDetail::isOtherText<T>, int> = 0>
    OptionalText(T &&text)
        : OptionalText(QString(std::forward<T>(text)))
    { }
    OptionalText(const std::optional<QString> &text)
    {
        if (text)
            *this = OptionalText(*text);
    }
    OptionalText(std::optional<QString> &&text)
    {
        if (text)
            *this = OptionalText(std::move(*text));
    }

    operator std::optional<QString>() const
    {
        return has_value() ? std::optional<QString>(m_text) : std::nullopt;
    }

    bool has_value() const noexcept { return !m_text.isNull(); }
    explicit operator bool() const noexcept { return has_value(); }
    const QString &operator*() const noexcept { return m_text; }
    const QString *operator->() const noexcept { return &m_text; }
    const QString &value() const
    {
        if (!has_value())
            throw std::bad_optional_access();
        return m_text;
    }
    template<typename T> QString value_or(T &&fallback) const
    {
        return has_value() ? m_text : QString(std::forward<T>(fallback));
    }
    void reset() noexcept { m_text = QString(); }
    template<typename... Args> QString &emplace(Args &&...args)
    {
        *this = OptionalText(QString(std::forward<Args>(args)...));
        return m_text;
    }

    friend bool operator==(const OptionalText &a, const OptionalText &b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || a.m_text == b.m_text);
    }
    friend bool operator==(const OptionalText &a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const OptionalText &a, const std::optional<QString> &b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || a.m_text == *b);
    }
    friend bool operator==(const OptionalText &a, const QString &b)
    {
        return a.has_value() && a.m_text == b;
    }

private:
    static QString emptyText() { return QStringLiteral(""); }

    QString m_text;
};
