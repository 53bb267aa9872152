/*
 * Turns sign-in answers into a token and viewer, with three degrees of strictness. All three read
 * the account through readViewer and treat a blank token as missing. strict refuses such an
 * answer, while ifViewer falls back to the token that was sent; keepingToken builds on ifViewer
 * and turns its empty result into an exception.
 */
#include "AuthenticationAnswer.h"

#include "JsonReading.h"
#include "KelvraAPIError.h"

#include <QJsonObject>

namespace {

std::optional<KelvraViewer> readViewer(const QJsonObject &answer)
{
    const QJsonValue viewer = answer.value(QLatin1String("viewer"));
    // A value that is not an object ends here, so both an absent and a malformed viewer reach the
    // callers as nullopt.
    if (!viewer.isObject())
        return std::nullopt;
    return KelvraViewer::fromJson(viewer.toObject());
}

} // namespace

AuthenticationAnswer AuthenticationAnswer::strict(const QJsonObject &answer)
{
    const std::optional<QString> token = jsonText(answer.value(QLatin1String("token")));
    std::optional<KelvraViewer> viewer = readViewer(answer);
    // A blank token is no session: the sign-in failed, whatever else the answer holds.
    if (!token || token->trimmed().isEmpty() || !viewer)
        throw KelvraAPIError::loginFailed();
    // Trimming serves only the blank test; the token is returned exactly as received, surrounding
    // spaces included.
    return {*token, std::move(*viewer)};
}

AuthenticationAnswer AuthenticationAnswer::keepingToken(const QJsonObject &answer,
                                                        const QString &sentToken)
{
    std::optional<AuthenticationAnswer> result = ifViewer(answer, sentToken);
    if (!result)
        throw KelvraAPIError::loginFailed();
    return std::move(*result);
}

std::optional<AuthenticationAnswer> AuthenticationAnswer::ifViewer(const QJsonObject &answer,
                                                                   const QString &sentToken)
{
    std::optional<KelvraViewer> viewer = readViewer(answer);
    if (!viewer)
        return std::nullopt;
    // A blank token counts as none: the session sent goes on.
    const std::optional<QString> token = jsonText(answer.value(QLatin1String("token")));
    // With "abc" sent, an answer token of "  " gives "abc" and one of "xyz" gives "xyz". The sent
    // token itself is not checked, so a blank one would be passed on.
    return AuthenticationAnswer {token && !token->trimmed().isEmpty() ? *token : sentToken,
                                 std::move(*viewer)};
}
