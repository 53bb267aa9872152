#pragma once

#include <QString>

#include <optional>

class QJsonValue;
class RecordDecodingError;

// A film study: a member's note on a reference video. Decoded strictly by field name.
struct FilmStudyRecord
{
    QString id;
    QString creatorId;
    QString creatorName;
    qint64 createdAt = 0; // milliseconds since 1970 UTC
    QString videoUrl;
    QString coreTheme;
    QString explanation;
    qint64 version = 0;
    bool canEdit = false;
    std::optional<QString> creatorAvatarUrl;
    std::optional<QString> creatorAvatarColor;

    // Every key but the two avatar keys is required with its exact JSON kind; the avatar keys
    // accept a string, null or nothing. Other keys are ignored. On failure, *why says where.
    static std::optional<FilmStudyRecord> decode(const QJsonValue &json,
                                                 std::optional<RecordDecodingError> *why = nullptr);

    bool operator==(const FilmStudyRecord &other) const = default;
};
