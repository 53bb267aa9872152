#pragma once

#include "FilmStudyRecord.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class StoreContext;
struct FilmStudyDeletion;
struct FilmStudyRequest;

// The film studies of the organisation: the records last read, kept in step with what this
// client saved, deleted and restored. Every operation accepts its answer only while the session
// it started with holds; a sign-out empties the area.
class FilmStudyOperations
{
public:
    explicit FilmStudyOperations(StoreContext &context);

    // None before the first read.
    const std::optional<QList<FilmStudyRecord>> &records() const { return m_records; }
    // Counts every change of the area's state.
    quint64 revision() const { return m_revision; }
    void clear();

    // A signed-in super admin, or a member who may edit the profile module.
    bool canUseFilmStudies() const;
    // A super admin edits every record; others their own records the service lets them edit.
    bool canEditFilmStudy(const FilmStudyRecord &record) const;
    // The application is active with an ordinary window shown: the page polls only then. The
    // store's probe, which tests replace.
    bool hasActiveWindow() const;

    QCoro::Task<QList<FilmStudyRecord>> loadFilmStudies();
    // Creates a record (no id) or saves an edit; the saved record comes back.
    QCoro::Task<FilmStudyRecord> saveFilmStudy(std::optional<QString> id, FilmStudyRequest request);
    QCoro::Task<FilmStudyDeletion> deleteFilmStudy(FilmStudyRecord record);
    QCoro::Task<FilmStudyRecord> restoreFilmStudy(QString id, qint64 version);

private:
    // The record put where its id stands, or first when new.
    void keep(const FilmStudyRecord &record);
    void changed();

    StoreContext &m_context;
    std::optional<QList<FilmStudyRecord>> m_records;
    quint64 m_revision = 0;
};
