/*
 * Reads a deletion confirmation through StrictJsonObject and returns it only when both fields were
 * read.
 */
#include "FilmStudyDeletion.h"

#include "StrictJsonObject.h"

std::optional<FilmStudyDeletion> FilmStudyDeletion::decode(const QJsonValue &json,
                                                           std::optional<RecordDecodingError> *why)
{
    StrictJsonObject object(json);
    FilmStudyDeletion deletion;
    deletion.id = object.text(QStringLiteral("id"));
    deletion.version = object.integer(QStringLiteral("version"));
    // One check after both reads, so a half-filled deletion is never returned.
    if (!object.ok()) {
        if (why)
            *why = object.failure();
        return std::nullopt;
    }
    return deletion;
}
