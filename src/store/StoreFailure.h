#pragma once

#include <QString>

#include <exception>
#include <optional>

class QLocale;

// A failure of a store operation as a value: its kind and the service's message or a
// localisation key. The text is made only where it is shown (errorDescription(), or
// userMessage() handed to a view that shows messages).
class StoreFailure : public std::exception
{
public:
    enum class Kind {
        Forbidden,
        Unavailable,
        NotConfigured,
        LoginFailed,
        Unauthorized,
        UnknownAccount,
        // A write whose success could not be read: whether it took effect is not known.
        Unconfirmed
    };

    // `userMessage` empty: the message itself is what the user is told.
    StoreFailure(Kind kind, QString message, QString userMessage = {}, bool outcomeUnknown = false);

    static StoreFailure forbidden(const QString &message);
    static StoreFailure unavailable(const QString &message);
    static StoreFailure unauthorized();
    // The key of a failure that says nothing of its own.
    static QString defaultMessage();

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // What the user is told, not yet looked up: the message, or the key of a kind without one.
    QString userMessage() const;
    // Whether the write may have taken effect although it failed, so that what the service
    // holds is to be read again.
    bool isOutcomeUnknown() const { return m_outcomeUnknown; }

    // The line the user reads, not yet looked up: what the failure says, or `fallback` (a key)
    // when it says nothing. With `serviceWordsOnly`, only the service's own words of a refusal
    // or an unavailable service stand; every other failure reads `fallback`.
    QString line(const QString &fallback, bool serviceWordsOnly = false) const;

    // userMessage() as text in the interface language.
    QString errorDescription() const;
    QString errorDescription(const QLocale &locale) const;
    const char *what() const noexcept override;

    bool operator==(const StoreFailure &other) const
    {
        return m_kind == other.m_kind && m_message == other.m_message;
    }

private:
    Kind m_kind;
    QString m_message;
    QString m_userMessage;
    bool m_outcomeUnknown = false;
};

// Reading a caught failure of a store operation: the one rule by which pages learn what failed.

// The failure as the store tells it; none for a cancellation or a failure of another type.
std::optional<StoreFailure> storeFailureOf(const std::exception_ptr &failure);
// Its kind; none for any other failure or none at all.
std::optional<StoreFailure::Kind> failureKind(const std::exception_ptr &failure);
// Its message (the service's text or a key, not yet looked up), the reading error's for an
// answer that did not read as its record, or the fallback key when it has none or the failure
// is of another type. Views make it text.
QString failureText(const std::exception_ptr &failure, const QString &fallback);
