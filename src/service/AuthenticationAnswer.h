#pragma once

#include "KelvraViewer.h"

#include <QString>

#include <optional>

class QJsonObject;

// What a sign-in step gives: the session token to send from then on and the account.
struct AuthenticationAnswer
{
    QString token;
    KelvraViewer viewer;

    // Sign-in: "token" must be a string that is not blank and "viewer" a readable viewer, else
    // throws loginFailed.
    static AuthenticationAnswer strict(const QJsonObject &answer);
    // Organisation creation: the viewer is required (loginFailed); a missing or blank "token"
    // keeps the token that was sent.
    static AuthenticationAnswer keepingToken(const QJsonObject &answer, const QString &sentToken);
    // Joining: no readable viewer gives no answer; otherwise as keepingToken.
    static std::optional<AuthenticationAnswer> ifViewer(const QJsonObject &answer,
                                                        const QString &sentToken);

    bool operator==(const AuthenticationAnswer &other) const = default;
};
