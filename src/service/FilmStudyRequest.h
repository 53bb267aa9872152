#pragma once

#include <QString>

#include <optional>

class QJsonObject;

// The body of a film-study save. The texts go as typed; the version only for an existing record.
struct FilmStudyRequest
{
    // The editor's id, the same on every attempt from one editor.
    QString requestId;
    QString videoUrl;
    QString coreTheme;
    QString explanation;
    std::optional<qint64> version;

    QJsonObject toJson() const;
};
