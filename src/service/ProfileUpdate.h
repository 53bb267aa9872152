#pragma once

#include <QString>

#include <optional>

class QJsonObject;

// A change of the account's own name or picture; only what is given is sent.
struct ProfileUpdate
{
    std::optional<QString> nickname;
    // Sent only as an inline image ("data:image/…"); a remote address stays where it is.
    std::optional<QString> avatar;

    QJsonObject toJson() const;
    // Nothing that would be sent.
    bool isEmpty() const;
};
