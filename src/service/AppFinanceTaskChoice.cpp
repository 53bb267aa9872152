/*
 * Reads the fields through a StrictJsonObject, which remembers failure, so one ok() check after
 * the last read covers them all.
 */
#include "AppFinanceTaskChoice.h"

#include "StrictJsonObject.h"

std::optional<AppFinanceTaskChoice>
AppFinanceTaskChoice::decode(const QJsonValue &json, std::optional<RecordDecodingError> *why)
{
    StrictJsonObject object(json);
    AppFinanceTaskChoice choice;
    choice.id = object.text(QStringLiteral("id"));
    choice.title = object.text(QStringLiteral("title"));
    choice.projectId = object.text(QStringLiteral("projectId"));
    if (!object.ok()) {
        // Written only on failure: after a success the caller's *why is untouched.
        if (why)
            *why = object.failure();
        return std::nullopt;
    }
    return choice;
}
