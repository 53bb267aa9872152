#pragma once

#include "TransportFailure.h"

#include <QString>

#include <exception>
#include <optional>

class QLocale;

// A failure of the business API as a value: its kind and the service's message or a localisation
// key. The text is made only where it is shown (errorDescription(), or userMessage() handed to a
// view that shows messages).
class KelvraAPIError : public std::exception
{
public:
    enum class Kind {
        Forbidden,
        Unavailable,
        NotConfigured,
        LoginFailed,
        Unauthorized,
        UnknownAccount,
        // A write answered with a success whose body it cannot read: whether it took effect is
        // not known.
        Unconfirmed,
        // A read answered with a success whose body is not what it reads (a proxy's page, a
        // body cut off on its way, text that is not JSON): it read nothing.
        Unreadable
    };

    static KelvraAPIError forbidden(const QString &message);
    // A write the service answered without the confirmation it owes: `message` says which.
    static KelvraAPIError unconfirmedReply(const QString &message);
    static KelvraAPIError unavailable(const QString &message);
    static KelvraAPIError notConfigured();
    static KelvraAPIError loginFailed();
    static KelvraAPIError unauthorized();
    static KelvraAPIError unknownAccount();
    static KelvraAPIError unconfirmed();
    // A success whose body cannot be read: unconfirmed for a write, unreadable for a read.
    static KelvraAPIError unreadable(bool isRead);

    // Maps a status other than 200/201; path is the request URL's path with its leading slash.
    static KelvraAPIError fromStatus(int status, const QString &message,
                                     const std::optional<QString> &path);
    // Maps a transport failure; throws TaskCancelled for a cancellation.
    static KelvraAPIError fromTransport(TransportFailure failure, bool isWrite);

    // The message of a failure that says nothing of its own: a key, not yet looked up.
    static QString defaultMessage();

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // What the user is told, not yet looked up: the message, or the key of a kind without one.
    QString userMessage() const;
    // userMessage() as text in the interface language.
    QString errorDescription() const;
    QString errorDescription(const QLocale &locale) const;
    const char *what() const noexcept override;

    // Whether the write may have taken effect although it failed: a write's time-out or lost
    // connection, or an answer without its confirmation.
    bool isOutcomeUnknown() const { return m_outcomeUnknown; }

    bool operator==(const KelvraAPIError &other) const
    {
        return m_kind == other.m_kind && m_message == other.m_message;
    }

private:
    KelvraAPIError(Kind kind, QString message);

    Kind m_kind;
    QString m_message;
    bool m_outcomeUnknown = false;
};
