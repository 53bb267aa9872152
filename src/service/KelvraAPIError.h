#pragma once

#include "TransportFailure.h"

#include <QString>

#include <exception>
#include <optional>

class QLocale;

// A failure of the business API with the text shown to the user.
class KelvraAPIError : public std::exception
{
public:
    enum class Kind {
        Forbidden,
        Unavailable,
        NotConfigured,
        LoginFailed,
        Unauthorized,
        UnknownAccount
    };

    static KelvraAPIError forbidden(const QString &message);
    static KelvraAPIError unavailable(const QString &message);
    static KelvraAPIError notConfigured();
    static KelvraAPIError loginFailed();
    static KelvraAPIError unauthorized();
    static KelvraAPIError unknownAccount();

    // Maps a status other than 200/201; path is the request URL's path with its leading slash.
    static KelvraAPIError fromStatus(int status, const QString &message,
                                     const std::optional<QString> &path);
    // Maps a transport failure; throws TaskCancelled for a cancellation.
    static KelvraAPIError fromTransport(TransportFailure failure, bool isWrite);

    // The text of a failure that says nothing of its own, already looked up.
    static QString defaultMessage();

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    // The user text in the interface language; message() keeps the key or the server's text.
    QString errorDescription() const;
    QString errorDescription(const QLocale &locale) const;
    const char *what() const noexcept override;

    bool operator==(const KelvraAPIError &other) const
    {
        return m_kind == other.m_kind && m_message == other.m_message;
    }

private:
    KelvraAPIError(Kind kind, QString message);

    Kind m_kind;
    QString m_message;
};
