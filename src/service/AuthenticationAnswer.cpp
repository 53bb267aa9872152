#include "AuthenticationAnswer.h"

#include "JsonReading.h"
#include "KelvraAPIError.h"

#include <QJsonObject>

namespace {

std::optional<KelvraViewer> readViewer(const QJsonObject &answer)
{
    const QJsonValue viewer = answer.value(QLatin1String("viewer"));
    if (!viewer.isObject())
        return std::nullopt;
    return KelvraViewer::fromJson(viewer.toObject());
}

} // namespace

AuthenticationAnswer AuthenticationAnswer::strict(const QJsonObject &answer)
{
    const std::optional<QString> token = jsonText(answer.value(QLatin1String("token")));
    std::optional<KelvraViewer> viewer = readViewer(answer);
    if (!token || !viewer)
        throw KelvraAPIError::loginFailed();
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
    return AuthenticationAnswer {jsonText(answer.value(QLatin1String("token"))).value_or(sentToken),
                                 std::move(*viewer)};
}
