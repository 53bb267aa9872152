/*
 * Translates failures of the service into the store's own type and picks the words shown for them.
 * Caught exceptions enter through storeFailureOf(), which failureKind() and failureText() both
 * build on, so kind and text follow the same classification. Messages travel as service text or
 * keys and are looked up only in errorDescription().
 */
#include "StoreFailure.h"

#include "ErrorText.h"
#include "KelvraAPIError.h"
#include "RecordDecodingError.h"

namespace {

StoreFailure fromService(const KelvraAPIError &error)
{
    // The starting value covers an error kind outside the listed cases.
    StoreFailure::Kind kind = StoreFailure::Kind::Unavailable;
    switch (error.kind()) {
    case KelvraAPIError::Kind::Forbidden:
        kind = StoreFailure::Kind::Forbidden;
        break;
    case KelvraAPIError::Kind::Unavailable:
        kind = StoreFailure::Kind::Unavailable;
        break;
    case KelvraAPIError::Kind::NotConfigured:
        kind = StoreFailure::Kind::NotConfigured;
        break;
    case KelvraAPIError::Kind::LoginFailed:
        kind = StoreFailure::Kind::LoginFailed;
        break;
    case KelvraAPIError::Kind::Unauthorized:
        kind = StoreFailure::Kind::Unauthorized;
        break;
    case KelvraAPIError::Kind::UnknownAccount:
        kind = StoreFailure::Kind::UnknownAccount;
        break;
    case KelvraAPIError::Kind::Unconfirmed:
        kind = StoreFailure::Kind::Unconfirmed;
        break;
    case KelvraAPIError::Kind::Unreadable:
        // Pages tell it as they tell a service that cannot answer now.
        kind = StoreFailure::Kind::Unavailable;
        break;
    }
    // Texts and the unknown-outcome flag are carried over unchanged, so an Unreadable error that
    // becomes Unavailable still tells whether the write may have taken effect.
    return {kind, error.message(), error.userMessage(), error.isOutcomeUnknown()};
}

} // namespace

// Unconfirmed sets the flag by itself: passing that kind with outcomeUnknown false still yields
// true.
StoreFailure::StoreFailure(Kind kind, QString message, QString userMessage, bool outcomeUnknown)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_userMessage(std::move(userMessage))
    , m_outcomeUnknown(outcomeUnknown || kind == Kind::Unconfirmed)
{ }

StoreFailure StoreFailure::forbidden(const QString &message)
{
    return {Kind::Forbidden, message};
}

StoreFailure StoreFailure::unavailable(const QString &message)
{
    return {Kind::Unavailable, message};
}

StoreFailure StoreFailure::unauthorized()
{
    // Built from the API's error, so a session missing locally reads the same as one the service
    // refused.
    return fromService(KelvraAPIError::unauthorized());
}

QString StoreFailure::defaultMessage()
{
    return KelvraAPIError::defaultMessage();
}

QString StoreFailure::userMessage() const
{
    return m_userMessage.isEmpty() ? m_message : m_userMessage;
}

QString StoreFailure::line(const QString &fallback, bool serviceWordsOnly) const
{
    // With serviceWordsOnly, a LoginFailed gives the fallback even when it has a message. A
    // Forbidden gives its raw message, not the separate user message, and the fallback only when
    // that is empty.
    if (serviceWordsOnly && m_kind != Kind::Forbidden && m_kind != Kind::Unavailable)
        return fallback;
    const QString text = serviceWordsOnly ? m_message : userMessage();
    return text.isEmpty() ? fallback : text;
}

QString StoreFailure::errorDescription() const
{
    return errorText(userMessage());
}

QString StoreFailure::errorDescription(const QLocale &locale) const
{
    return errorText(userMessage(), locale);
}

const char *StoreFailure::what() const noexcept
{
    // A fixed literal, because what() must not throw; the text for users comes from
    // errorDescription().
    return "store failure";
}

std::optional<StoreFailure> storeFailureOf(const std::exception_ptr &failure)
{
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const StoreFailure &error) {
        // Returned as a copy, so the result stays valid after the exception object is gone.
        return error;
    } catch (const KelvraAPIError &error) {
        return fromService(error);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<StoreFailure::Kind> failureKind(const std::exception_ptr &failure)
{
    const std::optional<StoreFailure> known = storeFailureOf(failure);
    return known ? std::optional(known->kind()) : std::nullopt;
}

namespace {

// The message of an answer that did not read as its record, which operations pass on as it is;
// empty for any other failure.
QString decodingMessage(const std::exception_ptr &failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const RecordDecodingError &error) {
        return error.userMessage();
    } catch (...) {
        return {};
    }
}

} // namespace

QString failureText(const std::exception_ptr &failure, const QString &fallback)
{
    const std::optional<StoreFailure> known = storeFailureOf(failure);
    // Only a failure the store does not know is tried as a decoding error. Cancellations, other
    // types and null end with an empty message and so give the fallback.
    const QString message = known ? known->userMessage() : decodingMessage(failure);
    return message.isEmpty() ? fallback : message;
}
