/*
 * Reads the account lookup answer, with one flag required and one optional.
 */
#include "PhoneLookupResult.h"

#include "JsonReading.h"
#include "KelvraAPIError.h"

#include <QJsonObject>

PhoneLookupResult PhoneLookupResult::readAccountLookup(const QJsonObject &answer)
{
    const std::optional<bool> registered = jsonFlag(answer.value(QLatin1String("registered")));
    // A missing flag must not pass for false, which would report the number as having no account.
    if (!registered)
        throw KelvraAPIError::unavailable(
            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "账号查询失败，请重试")));
    return {*registered, jsonFlag(answer.value(QLatin1String("passwordReady"))).value_or(false)};
}
