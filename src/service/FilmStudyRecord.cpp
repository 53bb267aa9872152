/*
 * Decodes one film study by reading each key through a single StrictJsonObject, which gathers the
 * outcome of all the reads. The record is filled first and judged once at the end, so callers get
 * a complete record or none.
 */
#include "FilmStudyRecord.h"

#include "StrictJsonObject.h"

std::optional<FilmStudyRecord> FilmStudyRecord::decode(const QJsonValue &json,
                                                       std::optional<RecordDecodingError> *why)
{
    StrictJsonObject object(json);
    FilmStudyRecord record;
    record.id = object.text(QStringLiteral("id"));
    record.creatorId = object.text(QStringLiteral("creatorId"));
    record.creatorName = object.text(QStringLiteral("creatorName"));
    record.createdAt = object.integer(QStringLiteral("createdAt"));
    record.videoUrl = object.text(QStringLiteral("videoUrl"));
    record.coreTheme = object.text(QStringLiteral("coreTheme"));
    record.explanation = object.text(QStringLiteral("explanation"));
    record.version = object.integer(QStringLiteral("version"));
    record.canEdit = object.boolean(QStringLiteral("canEdit"));
    // Read with optionalText, so a missing avatar does not fail the record.
    record.creatorAvatarUrl = object.optionalText(QStringLiteral("creatorAvatarUrl"));
    record.creatorAvatarColor = object.optionalText(QStringLiteral("creatorAvatarColor"));
    // Must stay after the last read; a key read below it would go unchecked.
    if (!object.ok()) {
        // The reason is written only on failure; on success *why keeps its old value.
        if (why)
            *why = object.failure();
        return std::nullopt;
    }
    return record;
}
