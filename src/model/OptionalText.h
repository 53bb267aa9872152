#pragma once

#include <QSharedData>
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

// A text that may be absent, in the room of one pointer: absent is no text at all, and a present
// text is held once and shared by the copies (a task is copied into several lists, most of its
// optional texts are absent). A present null string is kept as an empty one that is not null.
// Reads as std::optional<QString> does.
class OptionalText
{
public:
    OptionalText() noexcept = default;
    OptionalText(std::nullopt_t) noexcept { }
    OptionalText(const QString &text)
        : m_held(new Held(text.isNull() ? emptyText() : text))
    { }
    OptionalText(QString &&text)
        : m_held(new Held(text.isNull() ? emptyText() : std::move(text)))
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
        return has_value() ? std::optional<QString>(m_held->text) : std::nullopt;
    }

    bool has_value() const noexcept { return bool(m_held); }
    explicit operator bool() const noexcept { return has_value(); }
    // The null string when absent.
    const QString &operator*() const noexcept { return has_value() ? m_held->text : noText(); }
    const QString *operator->() const noexcept { return &**this; }
    const QString &value() const
    {
        if (!has_value())
            throw std::bad_optional_access();
        return m_held->text;
    }
    template<typename T> QString value_or(T &&fallback) const
    {
        return has_value() ? m_held->text : QString(std::forward<T>(fallback));
    }
    void reset() noexcept { m_held.reset(); }
    template<typename... Args> const QString &emplace(Args &&...args)
    {
        *this = OptionalText(QString(std::forward<Args>(args)...));
        return m_held->text;
    }

    friend bool operator==(const OptionalText &a, const OptionalText &b)
    {
        return a.m_held == b.m_held
            || (a.has_value() && b.has_value() && a.m_held->text == b.m_held->text);
    }
    friend bool operator==(const OptionalText &a, std::nullopt_t) { return !a.has_value(); }
    friend bool operator==(const OptionalText &a, const std::optional<QString> &b)
    {
        return a.has_value() == b.has_value() && (!a.has_value() || a.m_held->text == *b);
    }
    friend bool operator==(const OptionalText &a, const QString &b)
    {
        return a.has_value() && a.m_held->text == b;
    }

private:
    struct Held : QSharedData
    {
        explicit Held(QString value)
            : text(std::move(value))
        { }
        const QString text;
    };

    static QString emptyText() { return QStringLiteral(""); }
    static const QString &noText()
    {
        static const QString none;
        return none;
    }

    QExplicitlySharedDataPointer<const Held> m_held;
};
