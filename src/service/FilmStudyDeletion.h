#pragma once

#include <QString>

#include <optional>

class QJsonValue;
class RecordDecodingError;

// The service's confirmation of a deleted film study; a restore sends its version back.
struct FilmStudyDeletion
{
    QString id;
    qint64 version = 0;

    // "id" a string and "version" an integral number, both required; other keys are ignored.
    static std::optional<FilmStudyDeletion>
    decode(const QJsonValue &json, std::optional<RecordDecodingError> *why = nullptr);

    bool operator==(const FilmStudyDeletion &other) const = default;
};
