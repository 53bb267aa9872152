#pragma once

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class StoreContext;
struct FilmStudyDeletion;
struct FilmStudyRecord;
struct FilmStudyRequest;

// The film studies of the organisation. Every operation accepts its answer only while the
// session it started with holds.
class FilmStudyOperations
{
public:
    explicit FilmStudyOperations(StoreContext &context);

    // A signed-in super admin, or a member who may edit the profile module.
    bool canUseFilmStudies() const;
    // A super admin edits every record; others their own records the service lets them edit.
    bool canEditFilmStudy(const FilmStudyRecord &record) const;

    QCoro::Task<QList<FilmStudyRecord>> loadFilmStudies();
    // Creates a record (no id) or saves an edit; the saved record comes back.
    QCoro::Task<FilmStudyRecord> saveFilmStudy(std::optional<QString> id, FilmStudyRequest request);
    QCoro::Task<FilmStudyDeletion> deleteFilmStudy(FilmStudyRecord record);
    QCoro::Task<FilmStudyRecord> restoreFilmStudy(QString id, qint64 version);

private:
    StoreContext &m_context;
};
